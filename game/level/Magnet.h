#pragma once
// A pickup that switches the player character's coin magnet on for 10 s of game time. The
// character runs that routine itself, so hiding the pickup does not cut it short.
#include "platform/core/Component.h"

namespace bv {

class Magnet : public Component {
  BV_COMPONENT(Magnet)

 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace bv
