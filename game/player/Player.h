#pragma once
// A simpler keyboard controller that stands apart from PlayerMovement: it translates a target
// sideways, turns it half a turn about y to face left, and jumps with one extra jump in the air.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/core/Vector.h"

namespace bv {

class Player : public Component {
  BV_COMPONENT(Player)

 public:
  Ref<SceneObject> _Player;
  float maxSpeed = 0;
  Vector3 v_faceRight{0, 0, 0};
  Vector3 v_faceLeft{0, 180, 0};
  bool FacingRight = true;
  float jumpForce = 0;
  bool isJump = false;
  float speed = 0;
  bool isDead = false;
  bool isMove = false;
  bool isDoubleJump = false;
  bool grounded = false;  // set by each Update from the ground check
  Ref<SceneObject> GroundCheck;
  LayerMask whatIsGround = LayerMask::None();

  void Update() override;
  void Jumping();
  void Jump(float speedAxisX);
  void Move();
  float MovingController() const;
  void Flip();
};

// Carries a "Player"-tagged object that touches it (a moving platform, say) by making it a child.
class PlayerCheckTrigger : public Component {
  BV_COMPONENT(PlayerCheckTrigger)

 public:
  bool isPlayer = false;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
};

}  // namespace bv
