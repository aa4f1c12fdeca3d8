#include "platform/ui/TextCache.h"

#include <functional>

namespace bv {
namespace {
constexpr uint64_t kKeepFrames = 120;  // about two seconds at 60 frames a second
constexpr size_t kMaxEntries = 512;    // beyond it, whatever the last frame did not use goes
}  // namespace

TextCache::TextCache(TextRasterizer& rasterizer) : rasterizer_(rasterizer) { entries_.reserve(128); }

size_t TextCache::Hash::operator()(const KeyView& k) const {
  size_t h = std::hash<std::string_view>{}(k.text);
  auto mix = [&h](uint64_t v) { h ^= static_cast<size_t>(v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)); };
  mix(static_cast<uint32_t>(k.pixelSize));
  mix(static_cast<uint32_t>(k.wrapWidth));
  mix(static_cast<uint32_t>(k.align) * 2u + (k.bold ? 1u : 0u));
  return h;
}

const TextCache::Entry& TextCache::Get(RenderBackend& backend, std::string_view text, const TextStyle& style) {
  if (&backend != backend_) {
    Forget();
    backend_ = &backend;
  }
  int align = style.wrapWidth > 0 || text.find('\n') != std::string_view::npos ? (style.alignX < 0.25f   ? 0
                                                                                  : style.alignX > 0.75f ? 2
                                                                                                         : 1)
                                                                               : 0;
  KeyView key{text, style.pixelSize, style.wrapWidth, align, style.bold};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second;
  }
  Entry entry;
  entry.lastUsed = frame_;
  ++renderCount_;
  std::string error;
  if (rasterizer_.Render(text, style, bitmap_, &error)) {
    entry.texture = backend.CreateTexture(bitmap_.width, bitmap_.height, bitmap_.rgba.data());
    entry.width = bitmap_.width;
    entry.height = bitmap_.height;
    if (!entry.texture) error_ = "cannot make a text texture: " + backend.lastError();
  } else {
    error_ = error;
  }
  auto [it, inserted] = entries_.emplace(Key{std::string(text), key.pixelSize, key.wrapWidth, align, key.bold}, entry);
  return it->second;
}

void TextCache::EndFrame() {
  ++frame_;
  bool full = entries_.size() > kMaxEntries;
  if (!full && frame_ % 60 != 0) return;
  uint64_t keepFrom = full ? frame_ - 1 : (frame_ > kKeepFrames ? frame_ - kKeepFrames : 0);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed < keepFrom) {
      if (backend_ && it->second.texture) backend_->DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::Clear() {
  if (backend_)
    for (auto& [key, entry] : entries_)
      if (entry.texture) backend_->DestroyTexture(entry.texture);
  entries_.clear();
}

void TextCache::Forget() {
  entries_.clear();
  backend_ = nullptr;
}

}  // namespace bv
