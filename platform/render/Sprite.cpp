/*
 * Builds sprites and converts handles to and from JSON. Read first checks the path and options,
 * then asks the world's SpriteLibrary for the sprite, and replaces the caller's handle only when
 * the image loaded. Write produces forms that Read accepts.
 */
#include "platform/render/Sprite.h"

#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/backend/SpriteImage.h"

namespace bv {

Sprite::Sprite(std::string path, std::shared_ptr<SpriteImage> image, SpriteOptions options, std::string error)
    : path_(std::move(path)), image_(std::move(image)), options_(options), error_(std::move(error)) {
  // Negated so that NaN is replaced too. This has to come before the size is worked out, because
  // the placeholder takes its pixel size from this number and size() divides by it: 100 pixels at
  // 100 per unit is one unit.
  if (!(options_.pixelsPerUnit > 0)) options_.pixelsPerUnit = 100;
  // The placeholder of a failed file is one world unit square.
  pixelSize_ = image_ ? Vector2{static_cast<float>(image_->width()), static_cast<float>(image_->height())}
                      : Vector2{options_.pixelsPerUnit, options_.pixelsPerUnit};
}

bool FieldCodec<SpriteHandle>::Read(SpriteHandle& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  SpriteOptions options;
  // Read in place: a level names hundreds of sprites on every load.
  const std::string* path = nullptr;
  if (j.is_string()) {
    path = &j.get_ref<const std::string&>();
  } else if (j.is_object()) {
    auto p = j.find("path");
    if (p == j.end() || !p->is_string()) {
      ctx.Error("a sprite needs a \"path\"");
      return false;
    }
    path = &p->get_ref<const std::string&>();
    if (auto ppu = j.find("pixelsPerUnit"); ppu != j.end()) {
      if (!ppu->is_number() || !(ppu->get<float>() > 0)) {
        ctx.Error("a sprite's \"pixelsPerUnit\" must be a positive number");
        return false;
      }
      options.pixelsPerUnit = ppu->get<float>();
    }
    if (auto pivot = j.find("pivot"); pivot != j.end() && !FieldCodec<Vector2>::Read(options.pivot, *pivot, ctx))
      return false;
  } else {
    ctx.Error(std::string("expected a sprite path, found ") + j.type_name());
    return false;
  }
  SpriteLibrary* library = ctx.world().Service<SpriteLibrary>();
  if (!library) {
    ctx.Error("no sprite library to load '" + *path + "' with");
    return false;
  }
  std::string error;
  SpriteHandle sprite = library->Load(ctx.contentRoot(), *path, options, &error);
  // Load returns a sprite even on failure, so the handle can be dereferenced without a null check;
  // valid() is what tells success.
  if (!sprite->valid()) {
    ctx.Error("sprite '" + *path + "': " + error);
    return false;
  }
  out = std::move(sprite);
  return true;
}

nlohmann::json FieldCodec<SpriteHandle>::Write(const SpriteHandle& v) {
  if (!v) return nullptr;
  // Default options shrink to the bare path, which Read turns back into the same defaults.
  if (v->options() == SpriteOptions{}) return v->path();
  return {{"path", v->path()}, {"pixelsPerUnit", v->pixelsPerUnit()}, {"pivot", {v->pivot().x, v->pivot().y}}};
}

}  // namespace bv
