#pragma once
// Shuttles its object between where it was enabled and that point plus the offset `targetPos`,
// resting `stayTime` at each end, for as long as the player character is active: a leg that
// ends while the character is hidden (or absent) ends the shuttle.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace bv {

class TweenPathMove : public Component {
  BV_COMPONENT(TweenPathMove)
 public:
  Vector3 startPos{};   // local; recorded at enabling
  Vector3 targetPos{};  // configured as the offset from the start; absolute once enabled
  float initialDelay = 0;
  float moveTime = 0;
  float stayTime = 0;
  Ease easeType = Ease::Default;

  // Every enabling restarts the shuttle from where the object stands, heading for that point
  // plus the configured offset; what a previous enabling left running is dropped.
  void OnEnable() override;
  void Move();
  void ReturnMove();
  // Hooks for content: over every tween of the object, not only this component's.
  void PlayTween();
  void PauseTween();

  Routine DelayToReturn();
  Routine DelayToMove();

 private:
  void StartDelayToReturn() { StartRoutine(DelayToReturn()); }
  void StartDelayToMove() { StartRoutine(DelayToMove()); }
  bool PlayerCharacterActive() const;

  Vector3 offset_{};
  bool offsetTaken_ = false;
  Tween leg_;
};

}  // namespace bv
