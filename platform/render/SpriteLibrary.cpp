#include "platform/render/SpriteLibrary.h"

#include <filesystem>

#include "platform/render/SpriteImage.h"

namespace bv {

SpriteLibrary& SpriteLibrary::Shared() {
  static SpriteLibrary library;
  return library;
}

SpriteHandle SpriteLibrary::Load(const std::string& contentRoot, std::string_view path, const SpriteOptions& options,
                                 std::string* error) {
  std::filesystem::path file = std::filesystem::path(contentRoot) / std::filesystem::path(path);
  return LoadAs(path, file.lexically_normal().string(), options, error);
}

SpriteHandle SpriteLibrary::LoadFile(const std::string& file, const SpriteOptions& options, std::string* error) {
  return LoadAs(file, std::filesystem::path(file).lexically_normal().string(), options, error);
}

SpriteHandle SpriteLibrary::LoadAs(std::string_view name, const std::string& file, const SpriteOptions& options,
                                   std::string* error) {
  std::string key = file + '|' + std::to_string(options.pixelsPerUnit) + '|' + std::to_string(options.pivot.x) + '|' +
                    std::to_string(options.pivot.y);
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
