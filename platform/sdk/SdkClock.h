#pragma once
// The time the simulated SDKs measure their delays in. The app reads the world's unscaled clock,
// so a paused game (time scale 0) still lets an ad load or a card count down; tests move a manual
// clock by hand. Never the wall clock: a headless run must replay the same way every time.
namespace bv {

class SdkClock {
 public:
  virtual ~SdkClock() = default;
  // Seconds; never decreases. Read on the main thread only.
  virtual double Now() const = 0;
};

class ManualSdkClock final : public SdkClock {
 public:
  double Now() const override { return now_; }
  void Set(double seconds) { now_ = seconds; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace bv
