/*
 * Starts one looping rotation tween after a delay. Start schedules LoopRotate by name, and
 * OnDisable withdraws that call if it is still pending. Start is the only place that schedules it,
 * so later enablings do not bring it back, though the LoopRotate operation can still be called
 * directly.
 */
#include "game/motion/TweenRotate.h"

#include "game/motion/TweenerOf.h"

namespace bv {

BV_DEFINE_COMPONENT(TweenRotate)
void TweenRotate::Describe(TypeBuilder<TweenRotate>& t) {
  t.Field("rotation", &TweenRotate::rotation);
  t.Field("duration", &TweenRotate::duration);
  t.Field("initialDelay", &TweenRotate::initialDelay);
  t.Field("easeType", &TweenRotate::easeType);
  t.Field("loop", &TweenRotate::loop);
  t.Field("loopCount", &TweenRotate::loopCount);
  t.Field("loopType", &TweenRotate::loopType);
  t.Operation("LoopRotate", &TweenRotate::LoopRotate);
  t.Operation("CompleteCallback", &TweenRotate::CompleteCallback);
}

void TweenRotate::Start() { Invoke("LoopRotate", initialDelay); }

void TweenRotate::OnDisable() { CancelInvoke("LoopRotate"); }

void TweenRotate::LoopRotate() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  tweener->RotateTo(object(), rotation, duration, RotateMode::Shortest)
      .SetEase(easeType)
      .SetLoops(loopCount, loopType)
      .OnComplete([self = Ref<TweenRotate>(this)] {
        if (TweenRotate* s = self.get()) s->CompleteCallback();
      });
}

// The tween reaches this only when a finite loopCount runs out; with the default of -1 the swing
// does not end.
void TweenRotate::CompleteCallback() { log().Info("Rotate Complete Callback"); }

}  // namespace bv
