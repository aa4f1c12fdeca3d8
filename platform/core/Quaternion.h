#pragma once
// Rotations. Objects keep a quaternion so parenting composes exactly; content and game code speak
// Euler angles in degrees, applied about z, then x, then y (a half turn about y mirrors a figure).
#include "platform/core/Vector.h"

namespace bv {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static Quaternion Identity() { return {}; }
  static Quaternion FromEuler(Vector3 degrees);
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Vector3 ToEuler() const;  // each angle in [0, 360)
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;
  Vector3 Rotate(Vector3 v) const;
  Quaternion operator*(const Quaternion& o) const;
  bool ApproximatelyEquals(const Quaternion& o, float eps = 1e-5f) const;
};

}  // namespace bv
