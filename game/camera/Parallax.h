#pragma once
// A background layer that follows a fraction of the camera's movement (far layers a small one)
// and moves its anchor on by one sprite width or height once the camera has passed it, so a
// repeated strip of background never runs out. Runs in the fixed step.
#include <optional>

#include "game/camera/ParallaxOrientation.h"
#include "platform/core/ChainStamp.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/Camera.h"

namespace bv {

class Parallax : public Component {
  BV_COMPONENT(Parallax)
 public:
  ParallaxOrientation _parallaxOrientation = ParallaxOrientation::CanMoveVertical;
  float parallaxEffectX = 0;
  float parallaxEffectY = 0;
  Vector3 initialOffset{};
  float length = 0;  // sprite width in world units, taken at start
  float height = 0;  // sprite height in world units, taken at start
  Vector3 startPosition{};
  Ref<Camera> cam;
  // Kept with the layer's settings; nothing here moves by them.
  Vector3 refVelocity{};
  float dampTime = 0.4f;

  void Start() override;
  void FixedUpdate() override;

 private:
  static float FollowAxis(float camera, float effect, float span, float& start);
  void Keep();  // takes the chain as it is now and forgets the position read

  // The transform and its parents when last looked at, with what was found or done since: the
  // world position read, the world position written.
  struct Seen {
    ChainStamp stamp;
    std::optional<Vector3> position, written;
  };
  Seen seen_;
};

}  // namespace bv
