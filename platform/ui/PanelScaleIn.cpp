/*
 * Starts a tween on each enable that writes drawScale_, and puts the scale back to 1 on disable.
 */
#include "platform/ui/PanelScaleIn.h"

#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/tween/Tweener.h"

namespace bv {

BV_DEFINE_COMPONENT(PanelScaleIn)

void PanelScaleIn::Describe(TypeBuilder<PanelScaleIn>& t) {
  t.Field("from", &PanelScaleIn::from);
  t.Field("time", &PanelScaleIn::time);
  t.Field("easeType", &PanelScaleIn::easeType);
}

void PanelScaleIn::OnEnable() {
  drawScale_ = 1;
  Tweener* tweener = world().Service<Tweener>();
  // Without a tweener, or with a time or start scale that is not positive, the panel shows at full
  // size at once.
  if (!tweener || !(time > 0) || !(from > 0)) return;
  // Set before the tween runs, so a draw ahead of its first step does not flash the full size.
  drawScale_ = from;
  tween_ = tweener->FloatTo(&object(), from, 1, time, [this](float s) { drawScale_ = s; })
               .SetEase(easeType)
               .SetIgnoreTimeScale();
}

void PanelScaleIn::OnDisable() {
  // Stopped before the reset, so the callback cannot overwrite the 1 set below.
  if (tween_) tween_.Kill();
  tween_ = {};
  drawScale_ = 1;
}

}  // namespace bv
