#pragma once
// The Game scene's follow camera. After the frame's updates it eases toward the player character
// plus `finalOffset` and steps its orthographic size toward the running or the resting view.
// `isFollow` is flipped from outside (death, revival, GameManager); while it is off the camera
// holds still, size and smoothing state included.
#include <limits>

#include "game/camera/CameraSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/Camera.h"

namespace bv {

class PlayerMovement;  // game/player: the controller on playerTarget, read for its zoomIn flag

class CameraController : public Component {
  BV_COMPONENT(CameraController)
 public:
  static constexpr float kSizeStep = 0.05f;  // per frame, whatever the frame's length
  static constexpr float kDepth = -10.f;     // added to finalOffset.z

  Ref<Camera> cam;
  Ref<SceneObject> playerTarget;
  CameraSettings cameraSettings;
  Vector3 finalOffset{};
  float dampTime = 0.4f;
  // The lowest the camera's centre goes, so that a character falling through the world after a
  // death is not followed down under the level. Unset: no limit.
  float minHeight = -std::numeric_limits<float>::infinity();
  float maxCamSize = 0;
  float minCamSize = 0;
  bool isFollow = false;
  Ref<PlayerMovement> movement;
  Vector3 velocity{};

  // The next position and size for a player character at playerPos; only `velocity` changes.
  CameraSettings SetCameraSettings(Vector3 playerPos);
  void ApplyCameraSettings(CameraSettings settings);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  bool ZoomIn() const;
};

}  // namespace bv
