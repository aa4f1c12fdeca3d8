#pragma once
// Slides its object out to `targetPos` on every enabling and back to where it was enabled only
// when told (ReturnMove, from messages and triggers). Each enabling takes the present position
// as the new start, so an object shown again while out stays out when told to return.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"

namespace bv {

class TweenMoveAndReturn : public Component {
  BV_COMPONENT(TweenMoveAndReturn)
 public:
  Vector3 startPos{};   // local; recorded at each enabling
  Vector3 targetPos{};  // local
  float initialDelay = 0;
  float moveTime = 0;
  Ease easeType = Ease::Default;
  OperationList CompleteEvent;  // when the way back completes

  void OnEnable() override;
  void Move();
  // Starts at once, alongside an out-leg still running (the newer tween wins while both run).
  void ReturnMove();
};

}  // namespace bv
