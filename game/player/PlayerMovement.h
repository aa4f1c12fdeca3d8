#pragma once
// The character's controller: runs by setting the body's horizontal velocity, jumps with an
// impulse plus hold impulses, caps the fall speed, senses the ground and ledges with five short
// rays each physics step, flips to face its movement, and watches for falls that are too deep.
// The traversal moves (ledge climb, climb areas, monkey bars) and the operations through which
// the rest of the game acts on the character live on this class too.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/core/Vector.h"
#include "platform/physics/Rigidbody2D.h"

namespace bv {

class CapsuleCollider2D;
class PhysicsWorld;
class PlayerInput;
class Renderer;
class Rigidbody2D;
class PlayerAnimations;
class ChangeSelectionChr;
class Collider;
class MonkeyBarTriggerStart;

class PlayerMovement : public Component {
  BV_COMPONENT(PlayerMovement)

 public:
  // Movement
  bool drawDebugRaycasts = true;
  float speed = 8;
  float coyoteDuration = 0.05f;
  float maxFallSpeed = -25;
  // Jump
  float jumpForce = 6.3f;
  float hangingJumpForce = 15;
  float jumpHoldForce = 1.9f;
  float jumpHoldDuration = 0.1f;
  // Environment checks
  float footOffset = 0.4f;
  float eyeHeight = 1.5f;
  float reachOffset = 0.7f;
  float groundDistance = 0.2f;
  float grabDistance = 0.4f;
  LayerMask groundLayer = LayerMask::None();
  // Status flags
  bool isOnGround = false;
  bool isJumping = false;
  bool isHanging = false;
  bool isInAir = false;
  bool isClimbingUp = false;
  bool isMonkeybarTravelling = false;
  bool stopUpdates = false;
  bool isDead = false;
  bool isHangingToClimbUp = false;
  // Found at start
  Ref<PlayerInput> input;
  Ref<CapsuleCollider2D> bodyCollider;
  Ref<Rigidbody2D> rigidBody;
  float jumpTime = 0;
  float coyoteTime = 0;
  float playerHeight = 0;
  float originalXScale = 1;
  int direction = 1;
  // Custom settings
  Ref<PlayerAnimations> animations;
  int maxJumpsAllowed = 0;
  int jumpCount = 0;
  Ref<SceneObject> hangToClimbPos;
  float climbingUpSpeed = 0;
  bool zoomIn = false;
  Vector3 centerPoint{};
  Vector3 lastGroundPosition{};
  float maxDropDistance = 0;
  bool barMovingFromLeft = false;
  bool barMovingFromRight = false;
  bool deadUpdate = false;
  Ref<SceneObject> monekeyBarPoint;
  Ref<SceneObject> magnet;
  Ref<ChangeSelectionChr> changeSelection;
  Ref<MonkeyBarTriggerStart> monkeyBarTrigger;
  bool isRailing = false;

  static constexpr float smallAmount = 0.05f;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  // Life cycle and external effects.
  void Dead();
  void StopCameraFollow();
  void SetStatic();
  void SetDynamic();
  void CallRevive();
  void Revive();
  void WinState();
  void ApplyForceExternally(Vector2 forceVector, ForceMode forceMode);
  void PushBackForce(Vector3 force);
  void SetSlowMotion() {}
  void SetDefaultMotion() {}
  Routine SetMagnet(bool state);
  void ResetUpdates();
  PlayerInput* GetPlayerInput() const;

  // Climb areas and monkey bars.
  void StartClimbingUp(Vector3 endPos, Collider* trigger);
  void StopClimbingUp(Collider* triggerStart);
  void StartMonkeybarTravelling(Vector3 nextPosition, MonkeyBarTriggerStart* _monkeyBarTrigger);
  void StopMonkeyBarTravelling(Collider* triggerStart);

  // The hit result of the movement's rays.
  struct RayResult {
    bool hit = false;
    float distance = 0;
    explicit operator bool() const { return hit; }
  };

 private:
  void PhysicsCheck();
  // Hangs from the ledge the rays found.
  void Grab(RayResult ledgeCheck, RayResult wallCheck);
  void GroundMovement();
  void MidAirMovement();
  void FlipCharacterDirection();
  RayResult Raycast(Vector2 offset, Vector2 rayDirection, float length);
  RayResult Raycast(Vector2 offset, Vector2 rayDirection, float length, LayerMask mask);
  // The world's systems the physics step uses, found once at start.
  Ref<PhysicsWorld> physics_;
  Renderer* renderer_ = nullptr;  // systems outlive their world

  Routine HangingToClimbUp();
  Routine Climbing(Vector3 endPos, float time, Ref<Collider> triggerStart);
  Routine StopClimbing(Ref<Collider> triggerStart);
  Routine MonkeyBarTravelling(Vector3 playerPos);
  Routine StopMonkeybarTravelling(Ref<Collider> triggerStart);
  float HangToClimbX() const;
  Routine Victory();
  float Now() const;
};

}  // namespace bv
