#pragma once
// Demo: moves at `velocity` and destroys its object after `lifetime` seconds (a one-off delayed call).
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class Drifter : public Component {
  BV_COMPONENT(Drifter)
 public:
  Vector3 velocity{0, -1, 0};
  float lifetime = 1.f;

  void Start() override;
  void Update() override;
  void Expire();
};

}  // namespace bv
