/*
 * Passes the character's state to the Animator. Start turns parameter and state names into ids and
 * finds the components on the parent; from then on Update pushes values one way, from movement,
 * body and input to the Animator. The operations go round that path: they set parameters or
 * cross-fade at once, and two reach back, one clearing movement flags and one asking the monkey
 * bar for its next point. The Animator reference and the ids are filled in Start, so that has to
 * come first.
 */
#include "game/player/PlayerAnimations.h"

#include <algorithm>
#include <cmath>

#include "game/audio/GameAudioManager.h"
#include "game/player/MonkeyBarTriggerStart.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace bv {

BV_DEFINE_COMPONENT(PlayerAnimations)

void PlayerAnimations::Describe(TypeBuilder<PlayerAnimations>& t) {
  t.Field("stopAnimatorUpdates", &PlayerAnimations::stopAnimatorUpdates);
  t.Operation("SetIdle", &PlayerAnimations::SetIdle)
      .Operation("SetDeath", &PlayerAnimations::SetDeath)
      .Operation("SetVictory", &PlayerAnimations::SetVictory)
      .Operation("ResetVictory", &PlayerAnimations::ResetVictory)
      .Operation("Railing2", &PlayerAnimations::Railing2)
      .Operation("Railing3", &PlayerAnimations::Railing3)
      .Operation("ResetUpdates", &PlayerAnimations::ResetUpdates)
      .Operation("NextRailingStep", &PlayerAnimations::NextRailingStep)
      .Operation("StepAudio", &PlayerAnimations::StepAudio)
      .Operation("GroundHitAudio", &PlayerAnimations::GroundHitAudio)
      .Operation("ChangeJumpType", &PlayerAnimations::ChangeJumpType);
}

void PlayerAnimations::Start() {
  hangingParamID = Animator::StringToHash("isHanging");
  groundParamID = Animator::StringToHash("isOnGround");
  fallParamID = Animator::StringToHash("verticalVelocity");
  inAirParamID = Animator::StringToHash("isInAir");
  climbParamID = Animator::StringToHash("isClimbing");
  monkeyBarParamID = Animator::StringToHash("isMonkeyBarTravel");
  speedParamID = Animator::StringToHash("speed");
  zeroSpeedParamID = Animator::StringToHash("zeroSpeed");
  setIdleParamID = Animator::StringToHash("SetIdle");
  stopUpdateParamID = Animator::StringToHash("stopUpdate");
  deadParamID = Animator::StringToHash("isDead");
  victoryParamID = Animator::StringToHash("victory");
  jumpNumParamID = Animator::StringToHash("jumpNum");
  railing2StateID = Animator::StringToHash("RailingTravel2");
  railing3StateID = Animator::StringToHash("RailingTravel3");

  SceneObject* parent = object().parent();
  movement = parent ? parent->GetComponent<PlayerMovement>() : nullptr;
  rigidBody = parent ? parent->GetComponent<Rigidbody2D>() : nullptr;
  input = parent ? parent->GetComponent<PlayerInput>() : nullptr;
  anim = GetComponent<Animator>();
  gameAudio = GameAudioManager::instance;

  if (movement && anim) {
    // The run speed is sampled once and is the base for the pace in Update, so it must be read
    // before anything slows the character. With 6 stored here, a speed of 3 plays at half pace,
    // and 0.6 would give 0.1 but is held at 0.25.
    runSpeed_ = movement->speed;
    animatorSpeed_ = anim->speed;
  }
  // The audio manager is left out of this check because its one use tests for null. Only this
  // component is destroyed, not the figure it sits on.
  if (!movement || !rigidBody || !input || !anim) {
    log().Error("A needed component is missing from the player");
    world().Destroy(this);
  }
}

void PlayerAnimations::Update() {
  // The figure's pace follows the run speed, so a character slowed in goo wades instead of
  // running on the spot; at its own speed the factor is exactly 1. Kept up while the movement
  // values are frozen too, so a death in goo does not play at the goo's pace.
  if (anim && movement && runSpeed_ > 0) anim->speed = animatorSpeed_ * std::max(movement->speed / runSpeed_, 0.25f);
  if (stopAnimatorUpdates || !anim || !movement || !input || !rigidBody) return;
  Animator& a = *anim;
  a.SetBool(hangingParamID, movement->isHanging);
  a.SetBool(groundParamID, movement->isOnGround);
  a.SetFloat(fallParamID, rigidBody->velocity().y);
  a.SetBool(inAirParamID, movement->isInAir);
  a.SetBool(climbParamID, movement->isClimbingUp);
  a.SetBool(monkeyBarParamID, movement->isMonkeybarTravelling);
  // The sign is dropped, so left and right look the same to the state machine: -1 gives speed 1
  // with zeroSpeed false, while 0.3 in either direction counts as standing.
  const float speed = std::fabs(input->horizontal);
  a.SetFloat(speedParamID, speed);
  a.SetBool(zeroSpeedParamID, speed < 0.5f);
}

// Also undoes SetDeath's stopUpdate, which would otherwise stay true after the character returns
// to play.
void PlayerAnimations::SetIdle() {
  if (!anim) return;
  anim->SetBool(stopUpdateParamID, false);
  anim->SetTrigger(setIdleParamID);
}

void PlayerAnimations::SetDeath() {
  if (!anim) return;
  // This is a parameter of the state machine and separate from stopAnimatorUpdates, so Update goes
  // on writing the movement values after a death.
  anim->SetBool(stopUpdateParamID, true);
  anim->SetTrigger(deadParamID);
}

void PlayerAnimations::SetVictory() {
  if (anim) anim->SetBool(victoryParamID, true);
  // Victory is a bool and does not fall back by itself, so it is lowered 0.4 seconds later.
  Invoke("ResetVictory", 0.4f);
}

void PlayerAnimations::ResetVictory() {
  if (anim) anim->SetBool(victoryParamID, false);
}

void PlayerAnimations::Railing2() {
  if (anim) anim->CrossFade(railing2StateID, 0.05f);
}

void PlayerAnimations::Railing3() {
  if (anim) anim->CrossFade(railing3StateID, 0.05f);
}

// Hands control back to the movement. Clearing stopUpdates lets its physics steps run again, and
// isHanging has to be cleared with it: otherwise GroundMovement would return early and
// MidAirMovement would start the climb routine once more.
void PlayerAnimations::ResetUpdates() {
  SetIdle();
  if (!movement) return;
  movement->isHanging = false;
  movement->isMonkeybarTravelling = false;
  movement->stopUpdates = false;
  movement->isHangingToClimbUp = false;
}

void PlayerAnimations::NextRailingStep() {
  if (!movement || !movement->monkeyBarTrigger) return;
  // The bar has to carry the whole character, so it gets the transform of the movement's object
  // and not that of this visual child.
  Transform& root = movement->transform();
  // The direction flag picks which list of points is followed; if both were set, left would win,
  // and with neither nothing is sent.
  if (movement->barMovingFromLeft)
    movement->monkeyBarTrigger->SendNextPositionFromLeft(root);
  else if (movement->barMovingFromRight)
    movement->monkeyBarTrigger->SendNextPositionFromRight(root);
}

void PlayerAnimations::StepAudio() {
  if (gameAudio) gameAudio->PlayFootstep();
}

void PlayerAnimations::ChangeJumpType() {
  if (anim) anim->SetInteger(jumpNumParamID, 0);
}

}  // namespace bv
