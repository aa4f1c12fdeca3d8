#pragma once
// The one place a path written in content becomes a file: every loader (prefabs, scenes, level
// maps, sprites, animation files, audio clips) goes through here, so none opens /etc/shadow or
// climbs out of the content folder with "../" or through a symlink.
#include <string>
#include <string_view>

namespace bv {

class ContentPath {
 public:
  // The lexically normal relative form ("prefabs/Coin.json"); false when the path is empty,
  // absolute, or leaves the root with "..".
  static bool Normalize(std::string_view path, std::string& out);
  // root/path with the path normalised, when it stays inside root also after symlinks are
  // followed; false with why ("'../x' is not inside the content folder") otherwise.
  static bool Resolve(std::string_view root, std::string_view path, std::string& full, std::string* why = nullptr);
};

}  // namespace bv
