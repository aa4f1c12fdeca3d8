#pragma once
// The objects and components a set of channels drives below one animated object, with their
// rest values (taken when bound), and the writing of a sampled pose onto them. Numeric channels a
// state does not animate go back to rest; sprite channels keep their last sprite.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"

namespace bv {

class AnimatableOpacity;
class AnimatableSprite;
class Component;
class Log;
class SceneObject;

struct PoseValue {
  float number = 0;
  const std::string* sprite = nullptr;  // points into a clip; nullptr: not animated
};

class PoseBinding {
 public:
  // A channel that finds no object (or no sprite/opacity component) is skipped with a warning
  // naming source, once per bind.
  void Bind(SceneObject& root, const std::vector<AnimationChannel>& channels, std::string_view source, Log& log);
  void Clear() { targets_.clear(); }
  size_t size() const { return targets_.size(); }

  // pose must have size() entries.
  void SetRest(std::vector<PoseValue>& pose) const;
  void Write(const std::vector<PoseValue>& pose);

 private:
  struct Target {
    AnimatedProperty property = AnimatedProperty::PositionX;
    Ref<SceneObject> object;
    Ref<Component> component;  // the sprite or opacity receiver
    AnimatableSprite* sprite = nullptr;
    AnimatableOpacity* opacity = nullptr;
    float rest = 0;
    const std::string* lastSprite = nullptr;
    // A turn as last written: while the transform still holds it, the next value is written from
    // these Euler angles without reading them back from the quaternion, and an unchanged value is
    // not written at all.
    bool wroteTurn = false;
    Vector3 turnEuler;
    float turnRotation[4] = {0, 0, 0, 0};
  };
  std::vector<Target> targets_;
};

}  // namespace bv
