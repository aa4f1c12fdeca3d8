#pragma once
// Shuttles its object between where it was first enabled and that point plus the offset
// `targetPos`, resting `stayTime` at each end and mirroring the object at the end of every leg so
// it faces its way. Disabling pauses the shuttle (a leg, a rest or the initial delay) and
// enabling resumes it; a rest or the initial delay then starts over in full.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace bv {

class TweenPathMoveDefault : public Component {
  BV_COMPONENT(TweenPathMoveDefault)
 public:
  Vector3 startPos{};   // local; recorded at the first enabling
  Vector3 targetPos{};  // the offset while disabled, the absolute local destination while enabled
  float initialDelay = 0;
  float moveTime = 0;
  float stayTime = 0;
  Ease easeType = Ease::Default;
  // Not settings.
  Vector3 initialTargetPos{};  // the configured offset
  bool isPlaying = false;

  void OnEnable() override;
  void OnDisable() override;
  void Move();
  void ReturnMove();
  // Hooks for content: over every tween of the object, not only this component's.
  void PlayTween();
  void PauseTween();
  void InvertScaleX();

  Routine DelayToReturn();
  Routine DelayToMove();

 private:
  enum class Phase { Waiting, Out, RestAtTarget, Back, RestAtStart };

  void StartDelayToReturn() { StartRoutine(DelayToReturn()); }
  void StartDelayToMove() { StartRoutine(DelayToMove()); }
  void LegDone(Phase rest);

  Phase phase_ = Phase::Waiting;
  Tween leg_;
};

}  // namespace bv
