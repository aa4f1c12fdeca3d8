#pragma once
// Draws the sprite renderers of its subtree (a character rig) inside the interface, in its
// rectangle: the object's own position is the rectangle's bottom centre, and one world unit spans
// unitsPerWorld canvas units. Those renderers leave the world's pass for good once the figure has
// been enabled, so a rig under a panel never shows in the level behind it.
//
// The renderers are gathered the first time the figure is enabled (the one allocation), so build
// the rig with the figure in one batch, as content does; parts added later are not drawn. Parts
// draw by sortingOrder, then creation, as in the world; an inactive or disabled part, or one
// without a sprite, is skipped. Masks above clip it.
#include <vector>

#include "platform/core/Liveness.h"
#include "platform/ui/Graphic.h"

namespace bv {

class SpriteRenderer;

class UiFigure : public Graphic {
  BV_COMPONENT(UiFigure)
 public:
  float unitsPerWorld = 100;

  void OnEnable() override;
  void Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) override;

 private:
  std::vector<Ref<SpriteRenderer>> parts_;
  bool gathered_ = false;
};

}  // namespace bv
