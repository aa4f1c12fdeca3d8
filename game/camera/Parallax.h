#pragma once
// A background layer that follows a fraction of the camera's movement (far layers a small one)
// and moves its anchor on by one sprite width or height once the camera has passed it, so a
// repeated strip of background never runs out. Runs in the fixed step.
#include <array>
#include <cstdint>
#include <optional>

#include "game/camera/ParallaxOrientation.h"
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

  // The change counts of the transform and its parents when last looked at, with what was found
  // or done since: the world position read, the world position written.
  struct Seen {
    static constexpr int kKept = 4;
    struct Level {
      const Transform* transform = nullptr;
      uint64_t changes = 0;
    };
    int depth = -1;  // parents kept; < 0: nothing kept
    uint64_t own = 0;
    std::array<Level, kKept> chain{};
    std::optional<Vector3> position, written;
    bool Holds(const Transform& t) const;
    void Keep(const Transform& t);  // forgets the position read
  };
  Seen seen_;
};

}  // namespace bv
