#pragma once
// Seedable random numbers. One generator per world, so a seed replays a run exactly.
#include <cstdint>

#include "platform/core/Vector.h"

namespace bv {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  float Range(float min, float max);
  float Value();  // [0, 1]
  Vector3 InsideUnitSphere();

 private:
  uint64_t state_[2]{};
};

}  // namespace bv
