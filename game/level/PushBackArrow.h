#pragma once
// One arrow: flies moveSpeed units per physics step along moveDirection (a stride per step, so it
// covers more ground per second at a higher step rate) straight through level geometry, pushes
// the character once on touch, vanishes 0.1 s later and is removed 1 s after that, or at the age
// of 3 s, whichever comes first.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"

namespace bv {

class PlayerMovement;

class PushBackArrow : public Component {
  BV_COMPONENT(PushBackArrow)

 public:
  static constexpr float kLifetime = 3;
  static constexpr float kHideDelay = 0.1f;
  static constexpr float kRemoveAfterHide = 1;

  Vector3 moveDirection{};
  float moveSpeed = 0;
  float pushBackForce = 0;
  bool once = false;
  // The picture, drawn pointing right; turned at start to point along moveDirection. The arrow
  // object itself keeps no rotation.
  Ref<SceneObject> visual;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  Routine Impact(Ref<PlayerMovement> playerMovement);
  void DestroyObject();
};

}  // namespace bv
