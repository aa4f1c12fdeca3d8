#pragma once
// A respawn point. The first touch by the player character makes it the last checkpoint (the
// most recent one taken wins, wherever it lies) and shows its effect; later touches do nothing.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class Checkpoint : public Component {
  BV_COMPONENT(Checkpoint)

 public:
  Ref<SceneObject> checkpointPos;
  Ref<SceneObject> checkEffect;
  bool isChecked = false;

  void OnTriggerEnter(Collider& other) override;
  void CheckEffect();
};

}  // namespace bv
