#pragma once
// Slides its object to the local position of `target` on every enabling, after `initialDelay`.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"

namespace bv {

class TweenMoveOnce : public Component {
  BV_COMPONENT(TweenMoveOnce)
 public:
  Ref<SceneObject> target;  // read when the move starts
  float duration = 0;
  float initialDelay = 0;
  Ease easeType = Ease::Default;
  OperationList CompleteEvent;

  void OnEnable() override;
  // Without a target it warns and stays put.
  void Move();
};

}  // namespace bv
