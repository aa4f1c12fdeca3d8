// Climb areas and monkey bars: the scripted moves that carry the character up to a ledge or
// along a bar, each suspending the physics-step sequence while it runs.
#include <cmath>

#include "game/player/MonkeyBarTriggerStart.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweener.h"

namespace bv {

// Without a target it answers the character's own x, so the callers' difference is 0 and their
// sideways impulse vanishes.
float PlayerMovement::HangToClimbX() const {
  return hangToClimbPos ? hangToClimbPos->transform().position().x : transform().position().x;
}

// First step of a climb: the body is held static, Climbing moves it, and StopClimbingUp ends it.
// The trigger is passed along the whole chain so that StopClimbing can enable it at the end.
void PlayerMovement::StartClimbingUp(Vector3 endPos, Collider* trigger) {
  stopUpdates = true;
  isClimbingUp = true;
  SetStatic();
  // A speed of 0 or less is bad scene data; climb at once rather than divide by it.
  const float distance = std::fabs(transform().position().y - endPos.y);
  // Only height counts: from y 2 to y 5 at speed 1.5 takes 2 seconds, however far endPos lies to
  // the side.
  const float climbTime = climbingUpSpeed > 0 ? distance / climbingUpSpeed : 0.f;
  StartRoutine(Climbing(endPos, climbTime, trigger));
}

Routine PlayerMovement::Climbing(Vector3 endPos, float climbTime, Ref<Collider> triggerStart) {
  co_await WaitSeconds(0.1f);
  // A kinematic body ignores gravity, so nothing pulls against the tween that moves it.
  if (rigidBody) rigidBody->SetBodyType(BodyType::Kinematic);
  Tweener* tweener = world().Service<Tweener>();
  // The tween may finish after this component is gone, so the callback holds a Ref and checks it
  // instead of capturing this.
  Ref<PlayerMovement> self = this;
  auto done = [self, triggerStart] {
    if (self) self->StopClimbingUp(triggerStart.get());
  };
  if (tweener && climbTime > 0)
    tweener->MoveTo(object(), endPos, climbTime).OnComplete(done);
  else {
    // Without a tweener, or with no time to spend, the character is placed directly and the same
    // callback runs, so both branches end in StopClimbingUp.
    transform().setPosition(endPos);
    done();
  }
}

void PlayerMovement::StopClimbingUp(Collider* triggerStart) {
  isClimbingUp = false;
  isHanging = true;
  StartRoutine(StopClimbing(triggerStart));
  // One second falls after both of StopClimbing's impulses, which come at about 0.4 and 0.8
  // seconds.
  Invoke("ResetUpdates", 1);
}

// Hops up, then pushes sideways toward hangToClimbPos. The body must be dynamic again before the
// first impulse, and the trigger is enabled only after the second.
Routine PlayerMovement::StopClimbing(Ref<Collider> triggerStart) {
  isClimbingUp = false;
  co_await WaitSeconds(0.4f);
  if (rigidBody) {
    rigidBody->SetBodyType(BodyType::Dynamic);
    rigidBody->AddForce({0, hangingJumpForce}, ForceMode::Impulse);
  }
  co_await WaitSeconds(0.4f);
  log().Info("Right Force");
  if (rigidBody) rigidBody->AddForce({(HangToClimbX() - transform().position().x) * 6, 0}, ForceMode::Impulse);
  if (triggerStart) triggerStart->setEnabled(true);
}

void PlayerMovement::StartMonkeybarTravelling(Vector3 nextPosition, MonkeyBarTriggerStart* _monkeyBarTrigger) {
  monkeyBarTrigger = _monkeyBarTrigger;
  isMonkeybarTravelling = true;
  stopUpdates = true;
  SetStatic();
  // This changes the tweener's default, not one tween, so StopMonkeyBarTravelling has to follow to
  // set it back. It matches the real-time waits used on the bars.
  if (Tweener* tweener = world().Service<Tweener>()) tweener->SetDefaultIgnoreTimeScale(true);
  // Set to the opposite of the travel before the flip call: going from x 5 to x 3 gives 2 > 0,
  // hence 1. Equal x gives -1.
  direction = transform().position().x - nextPosition.x > 0 ? 1 : -1;
  FlipCharacterDirection();
  StartRoutine(MonkeyBarTravelling(nextPosition));
}

// One swing to the next point, always half a second long whatever the distance. isRailing
// alternates the two animations from one swing to the next, beginning with Railing2 when it is
// false.
Routine PlayerMovement::MonkeyBarTravelling(Vector3 playerPos) {
  co_await WaitRealSeconds(0);
  if (rigidBody) rigidBody->SetBodyType(BodyType::Kinematic);
  if (animations) {
    if (isRailing) {
      animations->Railing3();
      isRailing = false;
    } else {
      animations->Railing2();
      isRailing = true;
    }
  }
  if (Tweener* tweener = world().Service<Tweener>()) tweener->MoveTo(object(), playerPos, 0.5f);
}

void PlayerMovement::StopMonkeyBarTravelling(Collider* triggerStart) {
  if (Tweener* tweener = world().Service<Tweener>()) tweener->SetDefaultIgnoreTimeScale(false);
  StartRoutine(StopMonkeybarTravelling(triggerStart));
  Invoke("ResetUpdates", 0.3f);
  log().Info("Stop Monkey Bar Called");
}

// Works in real seconds. The body is released at 0.2, pushed toward hangToClimbPos just after, and
// a further second passes before the travelling flag drops and the trigger is enabled.
Routine PlayerMovement::StopMonkeybarTravelling(Ref<Collider> triggerStart) {
  co_await WaitRealSeconds(0.2f);
  if (rigidBody) rigidBody->SetBodyType(BodyType::Dynamic);
  co_await WaitRealSeconds(0);
  if (rigidBody) rigidBody->AddForce({(HangToClimbX() - transform().position().x) * 6, 0}, ForceMode::Impulse);
  co_await WaitRealSeconds(1);
  isMonkeybarTravelling = false;
  if (triggerStart) triggerStart->setEnabled(true);
}

}  // namespace bv
