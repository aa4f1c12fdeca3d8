#pragma once
// Slides its object by the offset `target` on every enabling, after `initialDelay`, from wherever
// it stands when the move starts.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"

namespace bv {

class TweenMoveOnceVector : public Component {
  BV_COMPONENT(TweenMoveOnceVector)
 public:
  Vector3 target{};
  float duration = 0;
  float initialDelay = 0;
  Ease easeType = Ease::Default;
  OperationList CompleteEvent;

  void OnEnable() override;
  void Move();
};

}  // namespace bv
