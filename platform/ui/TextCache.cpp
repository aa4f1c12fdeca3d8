#include "platform/ui/TextCache.h"

#include <functional>

namespace bv {
namespace {
constexpr uint64_t kKeepFrames = 120;  // about two seconds at 60 frames a second
constexpr size_t kMaxEntries = 512;    // beyond it, whatever the last frame did not use goes
constexpr size_t kMaxSpare = 8;        // textures kept for reuse; the oldest go first
constexpr uint64_t kKeepSpareFrames = 600;
}  // namespace

// Room for every entry up front: a rehash, or a node per new text, would allocate in a frame.
TextCache::TextCache(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {
  entries_.reserve(kMaxEntries + 1);
  freeNodes_.reserve(kMaxEntries + 1);
  spare_.reserve(kMaxSpare + 1);
}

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
    entry.texture = Texture(backend, bitmap_);
    entry.width = bitmap_.width;
    entry.height = bitmap_.height;
    if (!entry.texture) error_ = "cannot make a text texture: " + backend.lastError();
  } else {
    error_ = error;
  }
  if (freeNodes_.empty())
    return entries_.emplace(Key{std::string(text), key.pixelSize, key.wrapWidth, align, key.bold}, entry).first->second;
  Map::node_type node = std::move(freeNodes_.back());
  freeNodes_.pop_back();
  node.key().text.assign(text);
  node.key().pixelSize = key.pixelSize;
  node.key().wrapWidth = key.wrapWidth;
  node.key().align = align;
  node.key().bold = key.bold;
  node.mapped() = entry;
  return entries_.insert(std::move(node)).position->second;
}

TextureId TextCache::Texture(RenderBackend& backend, const TextBitmap& bitmap) {
  for (size_t i = 0; i < spare_.size(); ++i)
    if (spare_[i].width == bitmap.width && spare_[i].height == bitmap.height) {
      const TextureId texture = spare_[i].texture;
      spare_.erase(spare_.begin() + static_cast<ptrdiff_t>(i));
      if (backend.UpdateTexture(texture, bitmap.rgba.data())) return texture;
      backend.DestroyTexture(texture);
      break;
    }
  ++texturesMade_;
  return backend.CreateTexture(bitmap.width, bitmap.height, bitmap.rgba.data());
}

void TextCache::Release(Map::iterator it) {
  if (backend_ && it->second.texture) {
    if (spare_.size() >= kMaxSpare) {
      backend_->DestroyTexture(spare_.front().texture);
      spare_.erase(spare_.begin());
    }
    spare_.push_back({it->second.texture, it->second.width, it->second.height, frame_});
  }
  freeNodes_.push_back(entries_.extract(it));
}

void TextCache::EndFrame() {
  ++frame_;
  bool full = entries_.size() > kMaxEntries;
  // Looked at every frame: a counter that changes every frame then hands back a texture a
  // frame, which its next text takes, so a few spares do (each is several copies of its pixels
  // on the software path).
  uint64_t keepFrom = full ? frame_ - 1 : (frame_ > kKeepFrames ? frame_ - kKeepFrames : 0);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed < keepFrom)
      Release(it++);
    else
      ++it;
  }
  // Spare textures of sizes no longer shown go after a while.
  while (!spare_.empty() && spare_.front().released + kKeepSpareFrames < frame_) {
    if (backend_) backend_->DestroyTexture(spare_.front().texture);
    spare_.erase(spare_.begin());
  }
}

void TextCache::Clear() {
  if (backend_) {
    for (auto& [key, entry] : entries_)
      if (entry.texture) backend_->DestroyTexture(entry.texture);
    for (const Spare& s : spare_) backend_->DestroyTexture(s.texture);
  }
  entries_.clear();
  spare_.clear();
}

void TextCache::Forget() {
  entries_.clear();
  spare_.clear();
  backend_ = nullptr;
}

}  // namespace bv
