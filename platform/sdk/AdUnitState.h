#pragma once
// One simulated ad placement's life, shared by the simulated SDKs: empty, loading, ready, showing.
// Outcomes are drawn when a load or show is asked for, on the caller's thread, from the SDK's own
// seeded generator, so a run replays exactly. Not locked: the owning SDK holds its lock around it.
#include <cstdint>
#include <string>

#include "platform/sdk/SdkConfig.h"

namespace bv {

class Random;

class AdUnitState {
 public:
  enum class Phase { Empty, Loading, Ready, Showing };

  explicit AdUnitState(const AdUnitBehaviour* behaviour = nullptr) : behaviour_(behaviour) {}

  // False when already loading, ready or showing. Otherwise draws whether it will fill.
  bool BeginLoad(Random& random, bool& fills);
  void FinishLoad(bool fills) { phase_ = fills ? Phase::Ready : Phase::Empty; }
  // False when not ready. Otherwise draws whether it fails to display (then it is empty again).
  bool BeginShow(Random& random, bool& displayFails);
  void FinishShow() { phase_ = Phase::Empty; }
  Phase phase() const { return phase_; }
  const AdUnitBehaviour& behaviour() const;
  // Moves on each time the unit starts over, so events of an older life can tell they are stale.
  uint32_t generation() const { return generation_; }
  void Reset() {
    phase_ = Phase::Empty;
    ++generation_;
  }

 private:
  const AdUnitBehaviour* behaviour_;
  Phase phase_ = Phase::Empty;
  uint32_t generation_ = 0;
  size_t scripted_ = 0;
};

}  // namespace bv
