#pragma once
// Turns its object a fixed step every frame around its own axes. The step is per frame, not per
// second, so the speed follows the frame rate.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class UpdateRotate : public Component {
  BV_COMPONENT(UpdateRotate)
 public:
  bool isRotating = false;
  Vector3 rotationSpeed{};  // degrees per frame around x, y, z

  void StartRotating() { isRotating = true; }
  void StopRotating() { isRotating = false; }

  void Update() override;
};

}  // namespace bv
