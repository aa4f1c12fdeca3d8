/*
 * Expands a 64-bit seed into two state words and derives every number from NextU32, so a result
 * depends on the seed and on how many draws came before it.
 */
#include "platform/core/Random.h"

namespace bv {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  // SplitMix advances seed by reference, so the two words differ and cannot both be zero, a state
  // xorshift never leaves.
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

uint32_t Random::NextU32() {
  // xorshift128+
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first: the span from INT_MIN to INT_MAX would overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(NextU32() % span));
}

float Random::Value() { return static_cast<float>(NextU32()) / 4294967295.f; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.SqrLength() <= 1.f) return p;
  }
}

}  // namespace bv
