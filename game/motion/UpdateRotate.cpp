#include "game/motion/UpdateRotate.h"

namespace bv {

BV_DEFINE_COMPONENT(UpdateRotate)
void UpdateRotate::Describe(TypeBuilder<UpdateRotate>& t) {
  t.Field("isRotating", &UpdateRotate::isRotating);
  t.Field("rotationSpeed", &UpdateRotate::rotationSpeed);
  t.Operation("StartRotating", &UpdateRotate::StartRotating);
  t.Operation("StopRotating", &UpdateRotate::StopRotating);
}

void UpdateRotate::Update() {
  if (!isRotating) return;
  Transform& t = transform();
  // Right-multiplying turns about the object's own axes, not the parent's.
  t.setLocalRotation(t.localRotation() * Quaternion::FromEuler(rotationSpeed));
}

}  // namespace bv
