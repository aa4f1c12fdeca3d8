/*
 * A keyboard-driven character and a contact-based carrier. Each frame the character probes for
 * ground first, then reads the jump key, then moves sideways, so a jump is judged on the ground
 * state of that same frame. Movement, turning and jumping act on the object held in _Player, not
 * on the component's own object. The second component works alone, changing the parent of tagged
 * objects as contact begins and ends.
 */
#include "game/player/Player.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace bv {

BV_DEFINE_COMPONENT(Player)

void Player::Describe(TypeBuilder<Player>& t) {
  t.Field("_Player", &Player::_Player)
      .Field("maxSpeed", &Player::maxSpeed)
      .Field("v_faceRight", &Player::v_faceRight)
      .Field("v_faceLeft", &Player::v_faceLeft)
      .Field("FacingRight", &Player::FacingRight)
      .Field("jumpForce", &Player::jumpForce)
      .Field("isDead", &Player::isDead)
      .Field("isMove", &Player::isMove)
      .Field("GroundCheck", &Player::GroundCheck)
      .Field("whatIsGround", &Player::whatIsGround);
  t.Operation("Jumping", &Player::Jumping).Operation("Move", &Player::Move).Operation("Flip", &Player::Flip);
}

void Player::Update() {
  if (isDead) return;
  PhysicsWorld* physics = world().Service<PhysicsWorld>();
  // Without a physics service or a GroundCheck object this is false, so the character counts as
  // airborne.
  grounded = physics && GroundCheck &&
             physics->OverlapCircle(GroundCheck->transform().position().xy(), 0.2f, whatIsGround) != nullptr;
  const Input* input = world().Service<Input>();
  if (input && input->GetKeyDown(Key::Space)) Jumping();
  // A set isMove holds sideways movement back; jumping is still allowed.
  if (!isMove) Move();
  if (input && input->GetKeyDown(Key::F)) log().Info("fire");
}

float Player::MovingController() const {
  const Input* input = world().Service<Input>();
  static const int kHorizontal = Input::AxisId("Horizontal");  // the same for every Input
  return input ? input->GetAxis(kHorizontal) : 0.f;
}

void Player::Move() {
  speed = MovingController();
  if (_Player) _Player->transform().Translate({speed * maxSpeed * time().deltaTime(), 0, 0});
  // A speed of exactly 0 matches neither case, so the last facing is kept when the input stops.
  if ((speed > 0 && !FacingRight) || (speed < 0 && FacingRight)) Flip();
}

void Player::Flip() {
  const bool wasRight = FacingRight;
  FacingRight = !FacingRight;
  if (_Player) _Player->transform().setEulerAngles(wasRight ? v_faceLeft : v_faceRight);
}

void Player::Jumping() {
  if (isDead) return;
  isJump = true;
  Jump(MovingController());
}

// The ground jump arms one extra jump and the press in the air spends it. Both impulses are scaled
// by mass, so the change of speed is the same for any body: with mass 2 the second impulse is 70,
// which gives 35.
void Player::Jump(float) {
  Rigidbody2D* body = _Player ? _Player->GetComponent<Rigidbody2D>() : nullptr;
  if (isJump && grounded) {
    isJump = false;
    if (body) body->AddForce({0, jumpForce * body->mass}, ForceMode::Impulse);
    isDoubleJump = true;
  } else if (isDoubleJump && !grounded) {
    isDoubleJump = false;
    if (body) {
      // Clearing the velocity first makes the second jump equally strong whether the body is
      // rising or falling; it also drops any sideways velocity.
      body->setVelocity({0, 0});
      body->AddForce({0, body->mass * 35}, ForceMode::Impulse);
    }
  }
}

BV_DEFINE_COMPONENT(PlayerCheckTrigger)

void PlayerCheckTrigger::Describe(TypeBuilder<PlayerCheckTrigger>&) {}

void PlayerCheckTrigger::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider) return;
  SceneObject& other = collision.collider->object();
  if (!other.CompareTag("Player")) return;
  other.SetParent(&object(), true);
  isPlayer = true;
}

void PlayerCheckTrigger::OnCollisionExit(const Collision& collision) {
  if (!collision.collider) return;
  SceneObject& other = collision.collider->object();
  if (!other.CompareTag("Player")) return;
  // The object ends up with no parent, whichever one it had before the contact.
  other.SetParent(nullptr, true);
  isPlayer = false;
}

}  // namespace bv
