#pragma once
// A monkey bar: a trigger area with the bar points of a run from the left and of a run from the
// right. The character's hand point entering the area carries it to the first point; the swing
// animations then ask for each next point, and after the last the character is let go.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"

namespace bv {

class Collider;
class PlayerMovement;

class MonkeyBarTriggerStart : public Component {
  BV_COMPONENT(MonkeyBarTriggerStart)

 public:
  Ref<PlayerMovement> playerMovement;
  std::vector<Ref<SceneObject>> positionsFromLeft;
  std::vector<Ref<SceneObject>> positionsFromRight;
  Ref<Collider> trigger;
  std::vector<Vector3> leftVectors;
  std::vector<Vector3> rightVectors;
  int count = 0;

  void Awake() override;
  void Start() override;
  void OnTriggerStay(Collider& other) override;

  void SendNextPositionFromLeft(Transform& playerTransform);
  void SendNextPositionFromRight(Transform& playerTransform);

 private:
  Routine StartMovingFromLeft(Transform& playerTransform);
  Routine StartMovingFromRight(Transform& playerTransform);
  Routine StartMoving(Ref<SceneObject> player, const std::vector<Vector3>* points, bool fromLeft);
  void SendNextPosition(Transform& playerTransform, const std::vector<Vector3>& points);
};

}  // namespace bv
