#pragma once
// The Game scene's follow camera. After the frame's updates it eases toward the player character
// plus `finalOffset` and steps its orthographic size toward the running or the resting view.
// `isFollow` is flipped from outside (death, revival, GameManager); while it is off the camera
// holds still, size and smoothing state included.
//
// Framing of our own, all off at their defaults: a vertical dead zone measured from the ground
// the character last stood on (hops do not lift the view), a look-ahead toward the way it faces,
// and hard bounds on where its feet and head may appear on screen (so the ground it runs on stays
// above the thumb buttons). A shake adds a short wobble on top without entering the smoothing.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "game/camera/CameraSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"

namespace bv {

class PhysicsWorld;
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

  // How far above the last ground the character may rise before the view rises with it; the
  // view follows at once when the character drops below that ground. 0: every height is followed.
  float verticalDeadZone = 0;
  // Units the view leads toward the facing direction, and how fast (units per second) the lead
  // swings across when the character turns.
  float lookAhead = 0;
  float lookAheadSpeed = 6;
  // Screen bounds as fractions of the view's height from its bottom edge: the feet are never drawn
  // below `feetLowest`, the top of a `targetHeight`-tall character never above `headHighest`.
  // 0 and 1 leave the view unbounded.
  float feetLowest = 0;
  float headHighest = 1;
  float targetHeight = 1.8f;
  // Looking down into a drop ahead: rays down from `groundProbe` and half that ahead of the
  // character (in its facing direction) look for `groundMask` colliders up to `groundProbeDepth`
  // below its feet; when the ground there is far below, the view lowers so that the drop (and the
  // spikes at its bottom) shows before the character gets there. 0: no probing.
  float groundProbe = 0;
  float groundProbeDepth = 8;
  LayerMask groundMask = LayerMask::Everything();

  // A wobble of `amplitude` units that dies away over `seconds`; a new shake replaces one running.
  void Shake(float amplitude, float seconds);

  // The next position and size for a player character at playerPos; only `velocity` changes.
  CameraSettings SetCameraSettings(Vector3 playerPos);
  void ApplyCameraSettings(CameraSettings settings);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  bool ZoomIn() const;
  float GroundReference(float playerY) const;
  float LowestViewCentre(Vector3 playerPos, float size) const;
  float Lead();
  void ApplyShake();

  // One ground probe's last answer (the hit's height, or none), given again for the same question
  // while the physics world's stamp says the ground it sees is unchanged: a character standing
  // still asks the same rays every frame.
  class Probe {
   public:
    std::optional<float> Ask(const PhysicsWorld& physics, Vector2 from, float length, LayerMask mask);

   private:
    const PhysicsWorld* physics_ = nullptr;
    uint64_t stamp_ = 0;  // 0: nothing kept
    Vector2 from_{};
    float length_ = 0;
    LayerMask mask_ = LayerMask::None();
    std::optional<float> hitY_;
  };
  mutable std::array<Probe, 2> probes_{};  // nearer, farther

  float lead_ = 0;
  bool leadStarted_ = false;
  float shakeAmplitude_ = 0, shakeLength_ = 0, shakeLeft_ = 0;
  bool shaken_ = false;
  Vector3 shakeBase_{};
};

}  // namespace bv
