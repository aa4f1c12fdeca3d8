#pragma once
// Instant death on touch: kicks the player character sideways by a small random impulse and kills
// it, then ignores contacts for 5 s of game time.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class PlayerMovement;

class DeadZone : public Component {
  BV_COMPONENT(DeadZone)

 public:
  static constexpr float kRearmDelay = 5;
  static constexpr int kMaxKick = 2;

  Ref<PlayerMovement> playerMovement;
  bool isTriggered = false;

  void OnTriggerEnter(Collider& other) override;
  void ResetTrigger() { isTriggered = false; }
};

}  // namespace bv
