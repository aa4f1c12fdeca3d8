#pragma once
// A sprite stretched over the rectangle (or fitted inside it, centred, with preserveAspect), or a
// plain rectangle of its colour when it has no sprite. The colour tints the sprite. A sprite turns
// with the object's local rotation about z, about the rectangle's centre (a plain rectangle does not).
//
// With a slice (sides in the sprite's own pixels) the sprite is drawn nine-sliced instead: its
// corners keep sliceScale canvas units per sprite pixel and the rest stretches, so one plate
// sprite serves panels and buttons of every size. Sliced images do not turn or keep aspect.
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectPadding.h"

namespace bv {

class Image : public Graphic {
  BV_COMPONENT(Image)
 public:
  SpriteHandle sprite;
  bool preserveAspect = false;
  RectPadding slice;
  float sliceScale = 1;

  // Drawn instead of sprite while set (a Button's pressed and disabled sprites).
  void setOverrideSprite(SpriteHandle s) { overrideSprite_ = std::move(s); }
  const SpriteHandle& overrideSprite() const { return overrideSprite_; }

  void Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) override;
  // The part of rect the sprite covers.
  static ScreenRect Fit(const ScreenRect& rect, Vector2 spriteSize);

 private:
  SpriteHandle overrideSprite_;
  bool reported_ = false;
};

}  // namespace bv
