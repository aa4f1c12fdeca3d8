#pragma once
// Scales its object to `scaleTo` on every enabling, once (optionally looped), or, with
// `isRepeatDelay`, as a pulse out and back every `repeatDelay` seconds. Disabling cancels what is
// scheduled and may snap the scale back, but running tweens go on and may still change it.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace bv {

class TweenScale : public Component {
  BV_COMPONENT(TweenScale)
 public:
  Vector3 originalScale{};  // taken from the object at every enabling
  Vector3 scaleTo{};
  float initialDelay = 0;
  float scaleTime = 0;
  Ease easeType = Ease::Default;
  bool resetOnDisable = false;
  bool loop = false;
  int loopCount = 0;
  LoopType loopType = LoopType::PingPong;
  bool isRepeatDelay = false;
  float repeatDelay = 0;
  bool completeCallbackAllowed = false;
  OperationList completeEvent;

  void OnEnable() override;
  void OnDisable() override;
  void DOScale();
  // One pulse: out to scaleTo, then back to originalScale, 2 x scaleTime in all.
  void DOScaleLoopOnce();
  void OnCompleteCallback();
};

}  // namespace bv
