#pragma once
// A sprite: an image file with the two numbers that place it in the world, pixels per world unit
// and the pivot. Immutable and shared; settings hold it as a SpriteHandle. A sprite whose file
// failed still exists (valid() is false) so that code can hold it: it draws as a magenta
// placeholder of one unit.
#include <memory>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Vector.h"

namespace bv {

class SpriteImage;

struct SpriteOptions {
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom-left corner
  bool operator==(const SpriteOptions&) const = default;
};

class Sprite {
 public:
  Sprite(std::string path, std::shared_ptr<SpriteImage> image, SpriteOptions options, std::string error = {});

  // The path as content named it ("sprites/hill.svg").
  const std::string& path() const { return path_; }
  float pixelsPerUnit() const { return options_.pixelsPerUnit; }
  Vector2 pivot() const { return options_.pivot; }
  const SpriteOptions& options() const { return options_; }
  // Natural size in pixels and in world units.
  Vector2 pixelSize() const { return pixelSize_; }
  Vector2 size() const { return pixelSize_ / options_.pixelsPerUnit; }

  bool valid() const { return image_ != nullptr; }
  const std::string& error() const { return error_; }
  // Back ends only; nullptr for a sprite whose file failed.
  SpriteImage* image() const { return image_.get(); }

 private:
  std::string path_;
  std::shared_ptr<SpriteImage> image_;
  SpriteOptions options_;
  Vector2 pixelSize_;
  std::string error_;
};

using SpriteHandle = std::shared_ptr<const Sprite>;

// "sprites/hill.svg" (relative to the content root), null for none, or
// {"path": "sprites/hill.svg", "pixelsPerUnit": 100, "pivot": [0.5, 0]}.
// A file that is missing or does not decode is a content error.
template <>
struct FieldCodec<SpriteHandle> {
  static bool Read(SpriteHandle& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const SpriteHandle& v);
};

}  // namespace bv
