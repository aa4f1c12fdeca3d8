#include "game/camera/CameraController.h"

#include <cmath>
#include <limits>

#include "game/camera/SmoothDamp.h"
#include "platform/core/World.h"

// The player controller is written alongside this camera; until its header lands the camera
// builds without it and keeps the resting view size.
#include "game/player/PlayerMovement.h"

namespace bv {

BV_DEFINE_COMPONENT(CameraController)
void CameraController::Describe(TypeBuilder<CameraController>& t) {
  t.Field("playerTarget", &CameraController::playerTarget);
  t.Field("cameraSettings", &CameraController::cameraSettings);
  t.Field("finalOffset", &CameraController::finalOffset);
  t.Field("dampTime", &CameraController::dampTime);
  t.Field("minHeight", &CameraController::minHeight);
  t.Field("maxCamSize", &CameraController::maxCamSize);
  t.Field("minCamSize", &CameraController::minCamSize);
  t.Field("isFollow", &CameraController::isFollow);
  t.Field("velocity", &CameraController::velocity);
}

void CameraController::Awake() { cam = GetComponent<Camera>(); }

void CameraController::Start() {
  ApplyCameraSettings(cameraSettings);
  isFollow = true;
}

void CameraController::LateUpdate() {
  SceneObject* target = playerTarget.get();
  if (!target || !isFollow) return;
  movement = target->GetComponent<PlayerMovement>();
  cameraSettings = SetCameraSettings(target->transform().position());
  ApplyCameraSettings(cameraSettings);
}

CameraSettings CameraController::SetCameraSettings(Vector3 playerPos) {
  const Vector3 goal{playerPos.x + finalOffset.x, playerPos.y + finalOffset.y, finalOffset.z + kDepth};
  CameraSettings next;
  next.cameraPosition = SmoothDamp(transform().position(), goal, velocity, dampTime,
                                   std::numeric_limits<float>::infinity(), time().deltaTime());
  if (next.cameraPosition.y < minHeight) {
    next.cameraPosition.y = minHeight;
    velocity.y = 0;
  }

  const float wanted = ZoomIn() ? maxCamSize : minCamSize;
  const float size = cam ? cam->orthographicSize : cameraSettings.cameraSize;
  if (std::fabs(wanted - size) <= kSizeStep)
    next.cameraSize = wanted;
  else
    next.cameraSize = wanted >= size ? size + kSizeStep : size - kSizeStep;
  return next;
}

void CameraController::ApplyCameraSettings(CameraSettings settings) {
  transform().setPosition(settings.cameraPosition);
  if (Camera* c = cam.get()) c->orthographicSize = settings.cameraSize;
}

bool CameraController::ZoomIn() const {
  const PlayerMovement* m = movement.get();
  return m && m->zoomIn;
}

}  // namespace bv
