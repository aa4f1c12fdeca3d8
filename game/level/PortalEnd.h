#pragma once
// The level's goal. The first touch by the player character switches its own collider off, so
// it completes the level once, and ends the character's fall-death check.
#include "platform/core/Component.h"

namespace bv {

class PortalEnd : public Component {
  BV_COMPONENT(PortalEnd)

 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace bv
