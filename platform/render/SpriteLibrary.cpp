/*
 * Loads sprites through three caches, from cheapest to most general. Load looks for the exact
 * request, then resolves the path and passes the file to LoadAs, which looks for a sprite with the
 * same file and options, then for the decoded image, and only then reads the file. Sprites that
 * differ only in options therefore share one image. One mutex guards all three maps.
 */
#include "platform/render/SpriteLibrary.h"

#include <atomic>
#include <bit>
#include <filesystem>
#include <functional>

#include "platform/core/ContentFiles.h"
#include "platform/render/backend/SpriteImage.h"

namespace bv {

uint64_t SpriteLibrary::NextId() {
  // Atomic, so libraries created on different threads still get distinct ids.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}

size_t SpriteLibrary::RequestHash::operator()(const Request& r) const {
  size_t h = std::hash<std::string_view>()(r.path);
  auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string_view>()(r.root));
  // Hashes the bits, so 0.0 and -0.0 count as different requests here and in Same. Equal keys must
  // hash equally or lookups would miss.
  mix(std::bit_cast<uint32_t>(r.options.pixelsPerUnit));
  mix(std::bit_cast<uint32_t>(r.options.pivot.x));
  mix(std::bit_cast<uint32_t>(r.options.pivot.y));
  return h;
}

// Bitwise on the numbers, as the hash is.
bool SpriteLibrary::RequestEqual::Same(const Request& a, const Request& b) {
  return a.path == b.path && a.root == b.root &&
         std::bit_cast<uint32_t>(a.options.pixelsPerUnit) == std::bit_cast<uint32_t>(b.options.pixelsPerUnit) &&
         std::bit_cast<uint32_t>(a.options.pivot.x) == std::bit_cast<uint32_t>(b.options.pivot.x) &&
         std::bit_cast<uint32_t>(a.options.pivot.y) == std::bit_cast<uint32_t>(b.options.pivot.y);
}

SpriteHandle SpriteLibrary::Load(const std::string& contentRoot, std::string_view path, const SpriteOptions& options,
                                 std::string* error) {
  {
    // The lock ends with this block because LoadAs takes the same mutex, which is not recursive;
    // holding it across that call would deadlock.
    std::lock_guard lock(mutex_);
    if (auto it = requests_.find(Request{contentRoot, path, options}); it != requests_.end()) return it->second;
  }
  std::string file, why;
  if (!ContentFiles::Resolve(contentRoot, path, file, &why)) {
    const std::string message = "sprite " + why;
    if (error) *error = message;
    return std::make_shared<const Sprite>(std::string(path), nullptr, options, message);
  }
  SpriteHandle sprite = LoadAs(path, file, options, error);
  if (sprite->valid()) {
    std::lock_guard lock(mutex_);
    // If two threads both missed above, LoadAs gives them the same sprite and the second emplace
    // changes nothing.
    requests_.emplace(RequestKey{contentRoot, std::string(path), options}, sprite);
  }
  return sprite;
}

SpriteHandle SpriteLibrary::LoadFile(const std::string& file, const SpriteOptions& options, std::string* error) {
  // Normalizing makes "a/../b.svg" and "b.svg" share one cache entry.
  return LoadAs(file, std::filesystem::path(file).lexically_normal().string(), options, error);
}

SpriteHandle SpriteLibrary::LoadAs(std::string_view name, const std::string& file, const SpriteOptions& options,
                                   std::string* error) {
  std::string key = file + '|' + std::to_string(options.pixelsPerUnit) + '|' + std::to_string(options.pivot.x) + '|' +
                    std::to_string(options.pivot.y);
  // Held through the decode, so threads wanting the same new file wait and then find it cached
  // instead of decoding it twice.
  std::lock_guard lock(mutex_);
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  std::shared_ptr<SpriteImage> image;
  if (auto it = images_.find(file); it != images_.end()) {
    image = it->second;
  } else {
    std::string message;
    image = SpriteImage::Load(file, message);
    if (!image) {
      if (error) *error = message;
      return std::make_shared<const Sprite>(std::string(name), nullptr, options, message);
    }
    images_.emplace(file, image);
  }
  auto sprite = std::make_shared<const Sprite>(std::string(name), std::move(image), options);
  sprites_.emplace(std::move(key), sprite);
  return sprite;
}

}  // namespace bv
