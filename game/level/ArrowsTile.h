#pragma once
// An arrow launcher: from 3 s after it starts it fires a copy of pushBackArrow every
// timeForNextArrow seconds of game time, until StopArrows (a hook for content) or the end of the
// level. Arrows fly against the launch point's right axis: an unrotated point shoots left, one
// turned half a turn about y shoots right. Copies go to the top of the scene, so hiding or moving
// the launcher leaves arrows in flight alone.
#include "platform/content/PrefabRef.h"
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class ArrowsTile : public Component {
  BV_COMPONENT(ArrowsTile)

 public:
  static constexpr float kFirstShotDelay = 3;

  PrefabRef pushBackArrow;  // its root carries a PushBackArrow
  Ref<SceneObject> arrowPosition;
  float timeForNextArrow = 1;
  float moveSpeed = 0.1f;  // units per physics step
  float pushBackForce = 0;

  void Start() override;
  void StartArrows();
  void GenerateArrow();
  void StopArrows();
};

}  // namespace bv
