#pragma once
// Test grounds only: brings the character back a moment after it dies, at a fixed point, the
// way the game's revive offer does in a level (which has the flow controller and the panels).
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class PlayerMovement;

class ArenaReviver : public Component {
  BV_COMPONENT(ArenaReviver)

 public:
  Ref<PlayerMovement> player;
  Ref<SceneObject> respawnPoint;
  float delay = 2.5f;  // after the death; the character freezes 2 s after it

  void Update() override;

 private:
  float deadSince_ = -1;
};

}  // namespace bv
