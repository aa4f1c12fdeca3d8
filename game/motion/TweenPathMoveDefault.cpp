/*
 * Keeps an object going back and forth and can be interrupted and resumed by disabling and
 * enabling. Legs and rests call each other in a ring: Move, LegDone, DelayToReturn, ReturnMove,
 * LegDone, DelayToMove, Move. phase_ records the point reached in that ring, and OnEnable reads it
 * to decide what has to be started again after OnDisable stopped routines and scheduled calls and
 * paused the tweens.
 */
#include "game/motion/TweenPathMoveDefault.h"

#include "game/motion/TweenerOf.h"

namespace bv {

BV_DEFINE_COMPONENT(TweenPathMoveDefault)
void TweenPathMoveDefault::Describe(TypeBuilder<TweenPathMoveDefault>& t) {
  t.Field("startPos", &TweenPathMoveDefault::startPos);
  t.Field("targetPos", &TweenPathMoveDefault::targetPos);
  t.Field("initialDelay", &TweenPathMoveDefault::initialDelay);
  t.Field("moveTime", &TweenPathMoveDefault::moveTime);
  t.Field("stayTime", &TweenPathMoveDefault::stayTime);
  t.Field("easeType", &TweenPathMoveDefault::easeType);
  t.Operation("Move", &TweenPathMoveDefault::Move);
  t.Operation("ReturnMove", &TweenPathMoveDefault::ReturnMove);
  t.Operation("DelayToReturn", &TweenPathMoveDefault::StartDelayToReturn);
  t.Operation("DelayToMove", &TweenPathMoveDefault::StartDelayToMove);
  t.Operation("PlayTween", &TweenPathMoveDefault::PlayTween);
  t.Operation("PauseTween", &TweenPathMoveDefault::PauseTween);
  t.Operation("InvertScaleX", &TweenPathMoveDefault::InvertScaleX);
}

void TweenPathMoveDefault::OnEnable() {
  // isPlaying is never cleared here, so the start and the offset are taken once and later
  // enablings keep the same path, wherever the object stands.
  if (!isPlaying) {
    Invoke("Move", initialDelay);
    isPlaying = true;
    startPos = transform().localPosition();
    initialTargetPos = targetPos;
    // The offset must be saved first, as this overwrites it. Start 1 and offset 4 on x give 5;
    // disabling puts back 4, and the next enabling computes 1 + 4 = 5 again.
    targetPos = startPos + targetPos;
    return;
  }
  // Disabling put the bare offset back; heading for it as a position would leave the path.
  targetPos = startPos + initialTargetPos;
  PlayTween();
  // Only a paused leg comes back by itself; a wait that disabling stopped is started again.
  switch (phase_) {
    case Phase::Waiting:
      Invoke("Move", initialDelay);
      break;
    case Phase::RestAtTarget:
      StartRoutine(DelayToReturn());
      break;
    case Phase::RestAtStart:
      StartRoutine(DelayToMove());
      break;
    case Phase::Out:
      // A leg that still exists was resumed by PlayTween above. Starting another would set two
      // tweens on the same object, so a new one is made only when the handle is empty.
      if (!leg_) Move();
      break;
    case Phase::Back:
      if (!leg_) ReturnMove();
      break;
  }
}

void TweenPathMoveDefault::OnDisable() {
  StopAllRoutines();
  CancelInvoke();
  PauseTween();
  targetPos = initialTargetPos;
}

void TweenPathMoveDefault::Move() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  // Set only after the Tweener is found, so a failed start leaves the phase as it was.
  phase_ = Phase::Out;
  leg_ = tweener->LocalMoveTo(object(), targetPos, moveTime)
             .SetEase(easeType)
             .OnComplete([self = Ref<TweenPathMoveDefault>(this)] {
               if (TweenPathMoveDefault* s = self.get()) s->LegDone(Phase::RestAtTarget);
             });
}

void TweenPathMoveDefault::ReturnMove() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  phase_ = Phase::Back;
  leg_ = tweener->LocalMoveTo(object(), startPos, moveTime)
             .SetEase(easeType)
             .OnComplete([self = Ref<TweenPathMoveDefault>(this)] {
               if (TweenPathMoveDefault* s = self.get()) s->LegDone(Phase::RestAtStart);
             });
}

void TweenPathMoveDefault::LegDone(Phase rest) {
  InvertScaleX();
  // Recorded before the active check: if the leg ends while the object is inactive, no routine
  // starts now, but the next enabling finds the rest phase and starts the wait.
  phase_ = rest;
  if (!object().activeInHierarchy()) return;
  StartRoutine(rest == Phase::RestAtTarget ? DelayToReturn() : DelayToMove());
}

Routine TweenPathMoveDefault::DelayToReturn() {
  co_await WaitSeconds(stayTime);
  ReturnMove();
}

Routine TweenPathMoveDefault::DelayToMove() {
  co_await WaitSeconds(stayTime);
  Move();
}

void TweenPathMoveDefault::PlayTween() {
  if (Tweener* tweener = TweenerOf(*this)) tweener->ResumeAll(object());
}

void TweenPathMoveDefault::PauseTween() {
  if (Tweener* tweener = TweenerOf(*this)) tweener->PauseAll(object());
}

void TweenPathMoveDefault::InvertScaleX() {
  Vector3 s = transform().localScale();
  // Only the sign changes, so two legs restore the scale: 2 becomes -2, then 2 again.
  s.x = -s.x;
  transform().setLocalScale(s);
}

}  // namespace bv
