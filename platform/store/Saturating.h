#pragma once
// Sums on stored values. The store holds 32-bit integers and a coin bank must not wrap to a
// negative balance when it passes the top, so sums that leave the range stop at its ends.
#include <cstdint>
#include <limits>

namespace bv {

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

// a - b without wrapping; subtracting INT32_MIN is handled too, which negating b would not be.
constexpr std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
  const std::int64_t difference = static_cast<std::int64_t>(a) - b;
  if (difference > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (difference < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(difference);
}

}  // namespace bv
