#include "game/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "game/audio/GameAudioManager.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerInput.h"
#include "game/skins/ChangeSelectionChr.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Renderer.h"

namespace bv {

BV_DEFINE_COMPONENT(PlayerMovement)

void PlayerMovement::Describe(TypeBuilder<PlayerMovement>& t) {
  t.Field("drawDebugRaycasts", &PlayerMovement::drawDebugRaycasts)
      .Field("speed", &PlayerMovement::speed)
      .Field("coyoteDuration", &PlayerMovement::coyoteDuration)
      .Field("maxFallSpeed", &PlayerMovement::maxFallSpeed)
      .Field("jumpForce", &PlayerMovement::jumpForce)
      .Field("hangingJumpForce", &PlayerMovement::hangingJumpForce)
      .Field("jumpHoldForce", &PlayerMovement::jumpHoldForce)
      .Field("jumpHoldDuration", &PlayerMovement::jumpHoldDuration)
      .Field("footOffset", &PlayerMovement::footOffset)
      .Field("eyeHeight", &PlayerMovement::eyeHeight)
      .Field("reachOffset", &PlayerMovement::reachOffset)
      .Field("groundDistance", &PlayerMovement::groundDistance)
      .Field("grabDistance", &PlayerMovement::grabDistance)
      .Field("groundLayer", &PlayerMovement::groundLayer)
      .Field("isOnGround", &PlayerMovement::isOnGround)
      .Field("isJumping", &PlayerMovement::isJumping)
      .Field("isHanging", &PlayerMovement::isHanging)
      .Field("isInAir", &PlayerMovement::isInAir)
      .Field("isClimbingUp", &PlayerMovement::isClimbingUp)
      .Field("isMonkeybarTravelling", &PlayerMovement::isMonkeybarTravelling)
      .Field("stopUpdates", &PlayerMovement::stopUpdates)
      .Field("isDead", &PlayerMovement::isDead)
      .Field("isHangingToClimbUp", &PlayerMovement::isHangingToClimbUp)
      .Field("animations", &PlayerMovement::animations)
      .Field("maxJumpsAllowed", &PlayerMovement::maxJumpsAllowed)
      .Field("hangToClimbPos", &PlayerMovement::hangToClimbPos)
      .Field("climbingUpSpeed", &PlayerMovement::climbingUpSpeed)
      .Field("lastGroundPosition", &PlayerMovement::lastGroundPosition)
      .Field("maxDropDistance", &PlayerMovement::maxDropDistance)
      .Field("monekeyBarPoint", &PlayerMovement::monekeyBarPoint)
      .Field("magnet", &PlayerMovement::magnet)
      .Field("changeSelection", &PlayerMovement::changeSelection);
  t.Operation("Dead", &PlayerMovement::Dead)
      .Operation("StopCameraFollow", &PlayerMovement::StopCameraFollow)
      .Operation("SetStatic", &PlayerMovement::SetStatic)
      .Operation("SetDynamic", &PlayerMovement::SetDynamic)
      .Operation("CallRevive", &PlayerMovement::CallRevive)
      .Operation("Revive", &PlayerMovement::Revive)
      .Operation("WinState", &PlayerMovement::WinState)
      .Operation("SetSlowMotion", &PlayerMovement::SetSlowMotion)
      .Operation("SetDefaultMotion", &PlayerMovement::SetDefaultMotion)
      .Operation("ResetUpdates", &PlayerMovement::ResetUpdates);
}

float PlayerMovement::Now() const { return time().time(); }

void PlayerMovement::Start() {
  input = GetComponent<PlayerInput>();
  rigidBody = GetComponent<Rigidbody2D>();
  bodyCollider = GetComponent<CapsuleCollider2D>();
  if (bodyCollider) {
    centerPoint = Vector3(bodyCollider->bounds().center);
    playerHeight = bodyCollider->height();
  }
  originalXScale = transform().localScale().x;
  deadUpdate = true;
  physics_ = world().Service<PhysicsWorld>();
  renderer_ = world().Service<Renderer>();
}

// Fall watch: runs every frame, also while the physics-step sequence is suspended.
void PlayerMovement::Update() {
  if (lastGroundPosition.y - transform().position().y > maxDropDistance && !isDead && deadUpdate) Dead();
}

void PlayerMovement::FixedUpdate() {
  if (stopUpdates || !input || !rigidBody) return;
  PhysicsCheck();
  GroundMovement();
  MidAirMovement();
}

void PlayerMovement::PhysicsCheck() {
  // Rays are queries with no side effect but the debug lines, so without those a ray whose answer
  // cannot change the outcome is not cast: the right foot when the left one stands, the grab rays
  // unless the character is falling free (most steps it runs on the ground), and of those only as
  // many as it takes to rule the grab out.
  const bool drawAll = drawDebugRaycasts && renderer_;
  isOnGround = false;
  RayResult leftCheck = Raycast({-footOffset, 0}, {0, -1}, groundDistance);
  RayResult rightCheck = leftCheck && !drawAll ? RayResult{} : Raycast({footOffset, 0}, {0, -1}, groundDistance);
  if (leftCheck || rightCheck) {
    isInAir = false;
    isOnGround = true;
  } else {
    isInAir = true;
  }

  const bool mayGrab = !isOnGround && !isHanging && rigidBody->velocity().y < 0;
  if (!mayGrab && !drawAll) return;
  const float d = static_cast<float>(direction);
  const Vector2 forward{d, 0};
  auto ledge = [&] { return Raycast({reachOffset * d, playerHeight}, {0, -1}, grabDistance); };
  auto wall = [&] { return Raycast({footOffset * d, eyeHeight}, forward, grabDistance); };
  auto blocked = [&] { return Raycast({footOffset * d, playerHeight}, forward, grabDistance); };
  if (drawAll) {  // every ray, each drawn
    const RayResult b = blocked(), l = ledge(), w = wall();
    if (mayGrab && l && w && !b) Grab(l, w);
    return;
  }
  if (const RayResult l = ledge()) {
    if (const RayResult w = wall(); w && !blocked()) Grab(l, w);
  }
}

void PlayerMovement::Grab(RayResult ledgeCheck, RayResult wallCheck) {
  const float d = static_cast<float>(direction);
  Vector3 p = transform().position();
  transform().setPosition({p.x + (wallCheck.distance - smallAmount) * d, p.y - ledgeCheck.distance, p.z});
  rigidBody->SetBodyType(BodyType::Static);
  isHanging = true;
}

void PlayerMovement::GroundMovement() {
  if (isHanging) return;
  float vx = speed * input->horizontal;
  if (vx * static_cast<float>(direction) < 0) FlipCharacterDirection();
  rigidBody->setVelocity({vx, rigidBody->velocity().y});
  zoomIn = std::fabs(vx) > 5;
  if (isOnGround) {
    jumpCount = 0;
    coyoteTime = Now() + coyoteDuration;
    lastGroundPosition = transform().position();
  }
}

void PlayerMovement::MidAirMovement() {
  if (isHanging) {
    StartRoutine(HangingToClimbUp());
    return;
  }
  const float now = Now();
  if (input->jumpPressed && !isJumping && (isOnGround || coyoteTime > now) && jumpCount <= maxJumpsAllowed) {
    isOnGround = false;
    isJumping = true;
    jumpCount += 1;
    jumpTime = now + jumpHoldDuration;
    // A held jump that carries the feet over a ledge's corner while still rising lands on the foot
    // rays and starts the next jump at once; stacked on the rise, that impulse would fling the
    // character to the top of the level. Each jump starts from no upward speed.
    Vector2 rise = rigidBody->velocity();
    if (rise.y > 0) rigidBody->setVelocity({rise.x, 0});
    rigidBody->AddForce({0, jumpForce}, ForceMode::Impulse);
    if (GameAudioManager::instance) GameAudioManager::instance->PlayJump();
  } else if (isJumping) {
    if (input->jumpHeld) rigidBody->AddForce({0, jumpHoldForce}, ForceMode::Impulse);
    // The clock is a float, so now + jumpHoldDuration lands a hair either side of a step's time;
    // half a step of slack closes the window on the same step every time, and every held jump
    // gets the same height.
    if (jumpTime <= now + 0.5f * time().fixedDeltaTime()) isJumping = false;
  }
  // Fall cap. The physics step that follows adds its gravity on top of what is set here, so a body
  // near the cap is also held against that step's gravity: the character never falls faster than
  // maxFallSpeed, not even for one step.
  Vector2 v = rigidBody->velocity();
  const Vector2 gravity = physics_ ? physics_->gravity() * rigidBody->gravityScale : Vector2{};
  if (v.y < maxFallSpeed) rigidBody->setVelocity({v.x, maxFallSpeed});
  if (std::max(v.y, maxFallSpeed) + gravity.y * time().fixedDeltaTime() < maxFallSpeed)
    rigidBody->AddForce({0, -gravity.y * rigidBody->mass}, ForceMode::Force);
}

void PlayerMovement::FlipCharacterDirection() {
  direction = -direction;
  Vector3 s = transform().localScale();
  transform().setLocalScale({originalXScale * static_cast<float>(direction), s.y, s.z});
}

PlayerMovement::RayResult PlayerMovement::Raycast(Vector2 offset, Vector2 rayDirection, float length) {
  return Raycast(offset, rayDirection, length, groundLayer);
}

PlayerMovement::RayResult PlayerMovement::Raycast(Vector2 offset, Vector2 rayDirection, float length, LayerMask mask) {
  if (!physics_) return {};
  Vector2 origin = transform().position().xy() + offset;
  RaycastHit hit = physics_->Raycast(origin, rayDirection, length, mask);
  if (drawDebugRaycasts && renderer_)
    renderer_->DrawRay(Vector3(origin), Vector3(rayDirection * length),
                       hit.hit ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
  return {hit.hit, hit.distance};
}

}  // namespace bv
