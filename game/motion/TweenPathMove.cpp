/*
 * Keeps an object going back and forth by chaining tweens and timed rests. Move's completion
 * starts DelayToReturn, which calls ReturnMove, whose completion starts DelayToMove, which calls
 * Move again. Each completion first asks whether the player character is active, and a no breaks
 * the chain. leg_ holds the latest leg so that a new enabling can drop it.
 */
#include "game/motion/TweenPathMove.h"

#include "game/motion/TweenerOf.h"
#include "game/player/PlayerMovement.h"

namespace bv {

BV_DEFINE_COMPONENT(TweenPathMove)
void TweenPathMove::Describe(TypeBuilder<TweenPathMove>& t) {
  t.Field("startPos", &TweenPathMove::startPos);
  t.Field("targetPos", &TweenPathMove::targetPos);
  t.Field("initialDelay", &TweenPathMove::initialDelay);
  t.Field("moveTime", &TweenPathMove::moveTime);
  t.Field("stayTime", &TweenPathMove::stayTime);
  t.Field("easeType", &TweenPathMove::easeType);
  t.Operation("Move", &TweenPathMove::Move);
  t.Operation("ReturnMove", &TweenPathMove::ReturnMove);
  t.Operation("DelayToReturn", &TweenPathMove::StartDelayToReturn);
  t.Operation("DelayToMove", &TweenPathMove::StartDelayToMove);
  t.Operation("PlayTween", &TweenPathMove::PlayTween);
  t.Operation("PauseTween", &TweenPathMove::PauseTween);
}

void TweenPathMove::OnEnable() {
  // Adding the position to an already absolute target again would send a re-enabled shuttle
  // off into the distance, so the configured offset is kept aside.
  if (!offsetTaken_) {
    offset_ = targetPos;
    offsetTaken_ = true;
  }
  // A next leg can come from a scheduled Move, a resting routine or a running tween. All three are
  // cleared before the new Move is scheduled, or an old chain would run on beside the new one and
  // both would pull at the object.
  CancelInvoke();
  StopAllRoutines();
  leg_.Kill();
  Invoke("Move", initialDelay);
  startPos = transform().localPosition();
  // Needs the startPos recorded just above. With an offset of 4 on x, enabling at 1 gives a target
  // of 5, and enabling again at 3 gives 7; adding to the old target would give 8.
  targetPos = startPos + offset_;
}

void TweenPathMove::Move() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  leg_ = tweener->LocalMoveTo(object(), targetPos, moveTime)
             .SetEase(easeType)
             .OnComplete([self = Ref<TweenPathMove>(this)] {
               // When the check fails nothing further is scheduled, so the object stays at this
               // end until it is enabled again or one of the operations is called.
               if (TweenPathMove* s = self.get(); s && s->PlayerCharacterActive()) s->StartRoutine(s->DelayToReturn());
             });
}

void TweenPathMove::ReturnMove() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  leg_ = tweener->LocalMoveTo(object(), startPos, moveTime)
             .SetEase(easeType)
             .OnComplete([self = Ref<TweenPathMove>(this)] {
               if (TweenPathMove* s = self.get(); s && s->PlayerCharacterActive()) s->StartRoutine(s->DelayToMove());
             });
}

Routine TweenPathMove::DelayToReturn() {
  co_await WaitSeconds(stayTime);
  ReturnMove();
}

Routine TweenPathMove::DelayToMove() {
  co_await WaitSeconds(stayTime);
  Move();
}

void TweenPathMove::PlayTween() {
  if (Tweener* tweener = TweenerOf(*this)) tweener->ResumeAll(object());
}

void TweenPathMove::PauseTween() {
  if (Tweener* tweener = TweenerOf(*this)) tweener->PauseAll(object());
}

bool TweenPathMove::PlayerCharacterActive() const {
  // Asked once per leg, so walking the scene for the one character is cheap enough.
  const PlayerMovement* player = world().FindComponent<PlayerMovement>(true);
  if (!player) {
    log().Warning("TweenPathMove on '" + object().name() + "': no player character; the shuttle stops");
    return false;
  }
  return player->object().activeInHierarchy();
}

}  // namespace bv
