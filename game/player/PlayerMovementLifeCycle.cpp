// The operations through which the rest of the game acts on the character: death and revive,
// victory, pushes and impulses, the coin magnet.
#include "game/audio/GameAudioManager.h"
#include "game/camera/CameraController.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweener.h"

namespace bv {

// Control is cut first, then the death plays out on timers: the camera lets go after 1 second, and
// after 2 the body turns static and the revive panel appears. With the collider off at once, a
// dynamic body falls through the level until SetStatic holds it.
void PlayerMovement::Dead() {
  if (animations) animations->stopAnimatorUpdates = true;
  stopUpdates = true;
  isDead = true;
  if (input) input->NoDirection();
  if (animations) animations->SetDeath();
  if (bodyCollider) bodyCollider->setEnabled(false);
  // A random tilt in whole degrees about z, reached over half a second; Revive turns the rotation
  // back to zero.
  const int angle = world().random().Range(-70, 71);
  if (Tweener* tweener = world().Service<Tweener>())
    tweener->RotateTo(object(), {0, 0, static_cast<float>(angle)}, 0.5f);
  if (GameAudioManager::instance) GameAudioManager::instance->PlayDeath();
  // These three are scheduled by method name, so renaming one of the methods means changing its
  // string as well.
  Invoke("StopCameraFollow", 1);
  Invoke("SetStatic", 2);
  Invoke("CallRevive", 2);
}

void PlayerMovement::StopCameraFollow() {
  GameManager* game = GameManager::instance.get();
  if (CameraController* camera = game ? game->cameraController.get() : nullptr) camera->isFollow = false;
}

void PlayerMovement::SetStatic() {
  if (rigidBody) rigidBody->SetBodyType(BodyType::Static);
}

void PlayerMovement::SetDynamic() {
  if (rigidBody) rigidBody->SetBodyType(BodyType::Dynamic);
}

void PlayerMovement::CallRevive() {
  if (UIManager* ui = UIManager::instance.get()) ui->RevivePanelState(true);
}

// Reverses what Dead switched off. The position is left where the fall ended, and stopUpdates is
// cleared last, once the body is dynamic and the collider is back.
void PlayerMovement::Revive() {
  isDead = false;
  deadUpdate = true;
  if (animations) animations->SetIdle();
  transform().setEulerAngles({0, 0, 0});
  GameManager* game = GameManager::instance.get();
  if (CameraController* camera = game ? game->cameraController.get() : nullptr) camera->isFollow = true;
  SetDynamic();
  if (bodyCollider) bodyCollider->setEnabled(true);
  if (animations) animations->stopAnimatorUpdates = false;
  stopUpdates = false;
}

// Passing through static and back leaves the body dynamic whatever type it had before. Steering is
// cleared now, but stopUpdates waits for Victory, 0.8 seconds later.
void PlayerMovement::WinState() {
  SetStatic();
  SetDynamic();
  if (input) input->NoDirection();
  StartRoutine(Victory());
}

Routine PlayerMovement::Victory() {
  co_await WaitSeconds(0.8f);
  stopUpdates = true;
  if (animations) animations->SetVictory();
}

// The body type is cycled first because an impulse has no effect on a static body, which a climb
// or a bar may have left behind.
void PlayerMovement::ApplyForceExternally(Vector2 forceVector, ForceMode forceMode) {
  if (!rigidBody) return;
  SetStatic();
  SetDynamic();
  rigidBody->AddForce(forceVector, forceMode);
}

// Drops the z component. Only when the character is both in the air and in the hang-to-climb hop
// is the push cut to a tenth: (30, 10) becomes (3, 1).
void PlayerMovement::PushBackForce(Vector3 force) {
  if (!rigidBody) return;
  Vector2 f = force.xy();
  if (isInAir && isHangingToClimbUp) f = f * 0.1f;
  rigidBody->AddForce(f, ForceMode::Force);
}

Routine PlayerMovement::SetMagnet(bool state) {
  if (magnet) magnet->SetActive(state);
  if (!state) {
    co_await NextFrame();
    co_return;
  }
  co_await WaitSeconds(10);
  // Tested again because the magnet object may have been destroyed during the 10 seconds.
  if (magnet) magnet->SetActive(false);
  co_await NextFrame();
}

// The named target of the Invoke calls in StopClimbingUp and StopMonkeyBarTravelling. It changes
// no flag itself; the animations component does the work.
void PlayerMovement::ResetUpdates() {
  if (animations) animations->ResetUpdates();
}

PlayerInput* PlayerMovement::GetPlayerInput() const { return input.get(); }

void PlayerMovement::OnTriggerEnter(Collider& other) {
  if (other.object().layer() == world().layers().NameToLayer("Ground") && GameAudioManager::instance)
    GameAudioManager::instance->PlayGroundHit();
}

// Hang-to-climb: hop up, then push over the edge. Control comes back with ResetUpdates, called
// by the climb-up animation when it ends.
Routine PlayerMovement::HangingToClimbUp() {
  // Stays true for about 0.7 seconds, the sum of both waits, and softens PushBackForce meanwhile.
  isHangingToClimbUp = true;
  stopUpdates = true;
  co_await WaitSeconds(0.3f);
  if (rigidBody) {
    rigidBody->SetBodyType(BodyType::Dynamic);
    rigidBody->AddForce({0, hangingJumpForce}, ForceMode::Impulse);
  }
  co_await WaitSeconds(0.4f);
  // The push grows with the distance left and takes its sign: at x 10 with the target at 10.6 it
  // is 0.6 × 5 = 3 to the right.
  if (rigidBody) rigidBody->AddForce({(HangToClimbX() - transform().position().x) * 5, 0}, ForceMode::Impulse);
  isHangingToClimbUp = false;
}

}  // namespace bv
