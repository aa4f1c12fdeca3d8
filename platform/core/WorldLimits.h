#pragma once
// How far the world reaches. Box2D asserts on coordinates far beyond this (a body at 1e39, a
// zero-length ray at 1e20, where float steps are larger than the ray), so every position, size,
// rotation, velocity and force is held inside it: content beyond it is a content error, a body
// driven beyond it in play is stopped.
#include <cmath>
#include <cstdio>
#include <string>

namespace bv {

// Units (and degrees for rotations). Levels span a few hundred units.
constexpr double kWorldLimit = 1e6;

inline bool WithinWorld(double v) { return std::isfinite(v) && std::abs(v) <= kWorldLimit; }

// "1e+39 is outside the world (-1e+06 to 1e+06)", for content messages.
inline std::string OutsideWorldMessage(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%g is outside the world (%g to %g)", v, -kWorldLimit, kWorldLimit);
  return text;
}

}  // namespace bv
