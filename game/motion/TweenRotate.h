#pragma once
// Swings its object to the angles `rotation` and, with the defaults, back again forever. Starts
// once per object life, `initialDelay` after its first frame; disabling it before then cancels
// the start for good, while a running swing goes on.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace bv {

class TweenRotate : public Component {
  BV_COMPONENT(TweenRotate)
 public:
  Vector3 rotation{};  // degrees around x, y, z
  float duration = 0;
  float initialDelay = 0;
  Ease easeType = Ease::Default;
  bool loop = false;  // kept with the settings; the swing always repeats by loopCount and loopType
  int loopCount = -1;
  LoopType loopType = LoopType::PingPong;

  void Start() override;
  void OnDisable() override;
  void LoopRotate();
  void CompleteCallback();
};

}  // namespace bv
