#pragma once
// Draws the world's frame that UiSystem holds (HoldWorldStill) over its rectangle, tinted by its
// colour; nothing while none is held. Put it under a panel's veil, stretched over the canvas, so
// a level that was switched off stays on screen behind the panel.
#include "platform/ui/Graphic.h"

namespace bv {

class WorldStill : public Graphic {
  BV_COMPONENT(WorldStill)
 public:
  void Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) override;
};

}  // namespace bv
