/*
 * Draws the rectangle in one of three ways, tried in order: a plain fill without a sprite,
 * nine-sliced when a slice side is not zero, otherwise the whole sprite, fitted and turned. The
 * tint comes from DrawColor for all three. Both sprite paths share reported_, so an image logs at
 * most one failure, even if its sprite changes later.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace bv {

BV_DEFINE_COMPONENT(Image)

void Image::Describe(TypeBuilder<Image>& t) {
  t.Inherit<Graphic>();
  t.Field("sprite", &Image::sprite);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("slice", &Image::slice);
  t.Field("sliceScale", &Image::sliceScale);
}

ScreenRect Image::Fit(const ScreenRect& rect, Vector2 spriteSize) {
  if (!(spriteSize.x > 0) || !(spriteSize.y > 0) || !(rect.width > 0) || !(rect.height > 0)) return rect;
  // The smaller ratio makes both sides fit: a 200x100 sprite in a 100x100 rectangle gets 0.5, so
  // it covers 100x50 with 25 free above and below.
  float s = std::min(rect.width / spriteSize.x, rect.height / spriteSize.y);
  float w = spriteSize.x * s, h = spriteSize.y * s;
  return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

void Image::Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) {
  Color c = DrawColor(groupAlpha);
  if (!(c.a > 0) || !(rect.width > 0) || !(rect.height > 0)) return;
  // The override wins while it is set, and goes through the same paths as the normal sprite.
  const SpriteHandle& s = overrideSprite_ ? overrideSprite_ : sprite;
  if (!s) {
    context.backend.FillRect(rect, c);
    return;
  }
  if (slice != RectPadding{}) {
    // The border takes left, top, right, bottom, which is not the order RectPadding declares its
    // sides in.
    const SliceBorder border{slice.left, slice.top, slice.right, slice.bottom};
    // The draw call stands first in the condition so that it runs on every draw; with reported_
    // first, a failed image would no longer be drawn at all.
    if (!context.backend.DrawSpriteSliced(*s, rect, border, context.scale * sliceScale, c) && !reported_) {
      reported_ = true;
      log().Error("sprite '" + s->path() + "' cannot be drawn, showing a placeholder on '" + object().name() +
                  "': " + context.backend.lastError());
    }
    return;
  }
  ScreenRect dest = preserveAspect ? Fit(rect, s->pixelSize()) : rect;
  DrawOptions options;
  options.color = c;
  // The object's own turn about z (counter-clockwise, y up) turns the sprite about the centre of
  // its rectangle: one sprite can make every segment of a ring.
  const float turn = transform().localEulerAngles().z;
  if (turn != 0) options.rotation = -turn;
  if (!context.backend.DrawSprite(*s, dest, options) && !reported_) {
    reported_ = true;
    log().Error("sprite '" + s->path() + "' cannot be drawn, showing a placeholder on '" + object().name() +
                "': " + context.backend.lastError());
  }
}

}  // namespace bv
