/*
 * Runs one delayed relative move per enabling and calls CompleteEvent at its end. OnEnable only
 * schedules Move, which works out the destination when it runs.
 */
#include "game/motion/TweenMoveOnceVector.h"

#include "game/motion/TweenerOf.h"

namespace bv {

BV_DEFINE_COMPONENT(TweenMoveOnceVector)
void TweenMoveOnceVector::Describe(TypeBuilder<TweenMoveOnceVector>& t) {
  t.Field("target", &TweenMoveOnceVector::target);
  t.Field("duration", &TweenMoveOnceVector::duration);
  t.Field("initialDelay", &TweenMoveOnceVector::initialDelay);
  t.Field("easeType", &TweenMoveOnceVector::easeType);
  t.Field("CompleteEvent", &TweenMoveOnceVector::CompleteEvent);
  t.Operation("Move", &TweenMoveOnceVector::Move);
}

void TweenMoveOnceVector::OnEnable() { Invoke("Move", initialDelay); }

void TweenMoveOnceVector::Move() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  // Offsets add up over repeated moves: with target (3, 0, 0), an object at x 2 goes to 5, and the
  // next completed move takes it to 8.
  tweener->LocalMoveTo(object(), transform().localPosition() + target, duration)
      .SetEase(easeType)
      .OnComplete([self = Ref<TweenMoveOnceVector>(this)] {
        if (TweenMoveOnceVector* s = self.get()) CallAll(s->CompleteEvent);
      });
}

}  // namespace bv
