#pragma once
// Rendered texts as textures of one back end, keyed by the string, pixel size, weight and wrap.
// The colour is not part of the key: rasters are white and drawn tinted, so colour changes and
// fades never render again. A steady frame renders nothing; a text unused for a while (a counter
// that changed) is released at a frame's end, its texture kept for the next text of its size and
// its entry for the next text: a counter that changes every frame makes no new texture, and no
// allocation, once it has shown texts of its sizes for a while.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/ui/TextRasterizer.h"

namespace bv {

class TextCache {
 public:
  struct Entry {
    TextureId texture = 0;  // 0: the text could not be rendered (not retried while cached)
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
  };

  explicit TextCache(TextRasterizer& rasterizer);

  // Renders on a miss. Never null. Switching to another back end forgets the textures of the
  // previous one first (they belong to it).
  const Entry& Get(RenderBackend& backend, std::string_view text, const TextStyle& style);
  // Once per drawn frame: releases entries unused for a while.
  void EndFrame();
  // Releases every texture on the current back end.
  void Clear();
  // The back end is going away or was replaced: drop the entries without touching it.
  void Forget();

  // Rasterisations so far (tests: a steady frame adds none).
  int renderCount() const { return renderCount_; }
  // Textures made so far, and those of released texts kept for reuse (tests).
  int texturesMade() const { return texturesMade_; }
  size_t spareTextures() const { return spare_.size(); }
  size_t size() const { return entries_.size(); }
  // The last failure, empty when none; taken by the caller once reported.
  std::string TakeError() { return std::move(error_); }

 private:
  struct Key {
    std::string text;
    int pixelSize;
    int wrapWidth;
    int align;  // wrapped lines only
    bool bold;
  };
  struct KeyView {
    std::string_view text;
    int pixelSize;
    int wrapWidth;
    int align;
    bool bold;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(View(k)); }
  };
  struct Equal {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      KeyView x = View(a), y = View(b);
      return x.text == y.text && x.pixelSize == y.pixelSize && x.wrapWidth == y.wrapWidth && x.align == y.align &&
             x.bold == y.bold;
    }
  };
  static KeyView View(const Key& k) { return {k.text, k.pixelSize, k.wrapWidth, k.align, k.bold}; }
  static KeyView View(const KeyView& k) { return k; }

  struct Spare {
    TextureId texture;
    int width, height;
    uint64_t released;
  };
  using Map = std::unordered_map<Key, Entry, Hash, Equal>;
  // A texture for a text of this size: a spare one given the pixels, or a new one.
  TextureId Texture(RenderBackend& backend, const TextBitmap& bitmap);
  void Release(Map::iterator it);

  TextRasterizer& rasterizer_;
  RenderBackend* backend_ = nullptr;
  Map entries_;
  std::vector<Map::node_type> freeNodes_;  // released entries, their key strings' room kept
  std::vector<Spare> spare_;
  int texturesMade_ = 0;
  TextBitmap bitmap_;
  uint64_t frame_ = 1;
  int renderCount_ = 0;
  std::string error_;
};

}  // namespace bv
