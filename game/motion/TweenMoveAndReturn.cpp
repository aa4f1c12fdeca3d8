/*
 * Moves an object out after a delay and back on request, both legs taking moveTime with the same
 * easing. OnEnable schedules Move by its operation name and records the start that ReturnMove
 * later heads for, so a return makes sense only after an enabling.
 */
#include "game/motion/TweenMoveAndReturn.h"

#include "game/motion/TweenerOf.h"

namespace bv {

BV_DEFINE_COMPONENT(TweenMoveAndReturn)
void TweenMoveAndReturn::Describe(TypeBuilder<TweenMoveAndReturn>& t) {
  t.Field("startPos", &TweenMoveAndReturn::startPos);
  t.Field("targetPos", &TweenMoveAndReturn::targetPos);
  t.Field("initialDelay", &TweenMoveAndReturn::initialDelay);
  t.Field("moveTime", &TweenMoveAndReturn::moveTime);
  t.Field("easeType", &TweenMoveAndReturn::easeType);
  t.Field("CompleteEvent", &TweenMoveAndReturn::CompleteEvent);
  t.Operation("Move", &TweenMoveAndReturn::Move);
  t.Operation("ReturnMove", &TweenMoveAndReturn::ReturnMove);
}

void TweenMoveAndReturn::OnEnable() {
  Invoke("Move", initialDelay);
  // Recorded now rather than in Move, so anything that shifts the object during the delay does not
  // change where it returns to.
  startPos = transform().localPosition();
}

void TweenMoveAndReturn::Move() {
  // No completion handler here: CompleteEvent belongs to the way back alone.
  if (Tweener* tweener = TweenerOf(*this)) tweener->LocalMoveTo(object(), targetPos, moveTime).SetEase(easeType);
}

void TweenMoveAndReturn::ReturnMove() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  tweener->LocalMoveTo(object(), startPos, moveTime)
      .SetEase(easeType)
      .OnComplete([self = Ref<TweenMoveAndReturn>(this)] {
        if (TweenMoveAndReturn* s = self.get()) CallAll(s->CompleteEvent);
      });
}

}  // namespace bv
