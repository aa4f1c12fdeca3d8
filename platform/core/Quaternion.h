#pragma once
// Rotations. Objects keep a quaternion so parenting composes exactly; content and game code speak
// Euler angles in degrees, applied about z, then x, then y (a half turn about y mirrors a figure).
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/core/Vector.h"

namespace bv {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static Quaternion Identity() { return {}; }
  static Quaternion FromEuler(Vector3 degrees);  // inline below: every animated bone, every frame
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Vector3 ToEuler() const;  // each angle in [0, 360)
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;
  Vector3 Rotate(Vector3 v) const;
  Quaternion operator*(const Quaternion& o) const;
  bool ApproximatelyEquals(const Quaternion& o, float eps = 1e-5f) const;

 private:
  static Quaternion FromTiltedEuler(Vector3 degrees);  // the general case of FromEuler
};

inline Quaternion Quaternion::FromEuler(Vector3 e) {
  // With x and y both +0 (a bone turning about z alone), qy * qx is exactly {+0, +0, +0, 1}, and
  // its product with qz = {0 * s, 0 * s, s, c} works out, sign of zero included, to
  // {+0, +0, s + 0, c - 0 * s}: every term the identity's zeros contribute is a zero, and a sum of
  // zeros keeps a -0 only when all of them are -0. That holds for finite s and c only, so other
  // angles take the product. Inline, so the result reaches a transform without a round trip
  // through memory.
  if (std::bit_cast<uint32_t>(e.x) == 0 && std::bit_cast<uint32_t>(e.y) == 0 && std::isfinite(e.z)) {
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
    const float half = e.z * kDegToRad * 0.5f;
    const float s = std::sin(half);
    const float c = std::cos(half);
    return {0.f, 0.f, s + 0.f, c - 0.f * s};
  }
  return FromTiltedEuler(e);
}

}  // namespace bv
