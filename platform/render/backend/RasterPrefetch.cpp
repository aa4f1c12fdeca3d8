#include "platform/render/backend/RasterPrefetch.h"

#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/render/backend/SpriteImage.h"

namespace bv {

// The sizes SdlRenderBackend asks its rasters for: the drawn lengths of the image's two sides.
void RasterPrefetch::Fetch(const Sprite& sprite, float width, float height) {
  SpriteImage* image = sprite.image();
  if (!image || width < 0.01f || height < 0.01f) return;  // drawn as nothing, or as the placeholder
  image->Prefetch(SpriteImage::ScaleToDraw(*image, width, height), maxSide_);
  ++requested_;
}

bool RasterPrefetch::DrawSprite(const Sprite& sprite, const ScreenRect& dest, const DrawOptions&) {
  // A rotation leaves the side lengths as they are.
  Fetch(sprite, std::fabs(dest.width), std::fabs(dest.height));
  return true;
}

bool RasterPrefetch::DrawSpriteQuad(const Sprite& sprite, const std::array<Vector2, 4>& c, Color) {
  Fetch(sprite, (c[1] - c[0]).Length(), (c[3] - c[0]).Length());
  return true;
}

bool RasterPrefetch::DrawSpriteSliced(const Sprite& sprite, const ScreenRect& dest, const SliceBorder&,
                                      float borderScale, Color) {
  const SpriteImage* image = sprite.image();
  if (!image || !(borderScale > 0)) return DrawSprite(sprite, dest, DrawOptions{});  // drawn stretched
  // The corners' raster: the image at borderScale.
  Fetch(sprite, static_cast<float>(image->width()) * borderScale, static_cast<float>(image->height()) * borderScale);
  return true;
}

}  // namespace bv
