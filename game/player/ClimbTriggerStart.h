#pragma once
// A climb area: the character that enters slides straight up to the marked height, hangs for a
// moment, hops up and is pushed onto the ledge. The area ignores entries while a climb runs.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class Collider;
class PlayerMovement;

class ClimbTriggerStart : public Component {
  BV_COMPONENT(ClimbTriggerStart)

 public:
  Ref<PlayerMovement> playerMovement;
  Ref<SceneObject> endTransform;
  Ref<Collider> trigger;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace bv
