#pragma once
// The clocks of one world. Game code reads time from here, never from the system.
#include <cstdint>

namespace bv {

class Time {
 public:
  // Frame duration: scaled, or the fixed step while fixed steps run.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }  // scaled game clock
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double timePrecise() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTimePrecise() const { return unscaledTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  int64_t frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  bool inFixedStep() const { return inFixedStep_; }

  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-4f ? s : 1e-4f; }
  // Longest scaled frame the world accepts; a longer real frame (a stall) is cut to this.
  float maximumDeltaTime() const { return maximumDeltaTime_; }

 private:
  friend class World;
  double deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.f / 3.f;
  int targetFrameRate_ = -1;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace bv
