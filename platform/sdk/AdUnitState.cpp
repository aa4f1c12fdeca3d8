/*
 * Moves a simulated ad unit between phases and draws its outcomes, using default behaviour when
 * none was given.
 */
#include "platform/sdk/AdUnitState.h"

#include "platform/core/Random.h"

namespace bv {

const AdUnitBehaviour& AdUnitState::behaviour() const {
  static const AdUnitBehaviour kDefault;
  return behaviour_ ? *behaviour_ : kDefault;
}

bool AdUnitState::BeginLoad(Random& random, bool& fills) {
  if (phase_ != Phase::Empty) return false;
  const AdUnitBehaviour& b = behaviour();
  // Scripted results are used up first, in order; Reset does not rewind them.
  if (scripted_ < b.loadResults.size())
    fills = b.loadResults[scripted_++];
  else
    fills = b.fillRate >= 1 || (b.fillRate > 0 && random.Value() < b.fillRate);
  phase_ = Phase::Loading;
  return true;
}

bool AdUnitState::BeginShow(Random& random, bool& displayFails) {
  if (phase_ != Phase::Ready) return false;
  const AdUnitBehaviour& b = behaviour();
  // A rate of 0 takes no random number, so the generator's sequence stays put.
  displayFails = b.displayFailureRate > 0 && random.Value() < b.displayFailureRate;
  phase_ = displayFails ? Phase::Empty : Phase::Showing;
  return true;
}

}  // namespace bv
