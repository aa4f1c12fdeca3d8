#include "platform/core/Quaternion.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace bv {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f - 1e-4f) r = 0;  // 359.99997 from rounding reads as 0
  return r;
}
// AngleAxis(degrees, {0, 0, 1}) to the bit: that axis normalises to itself, so the square root
// and the divisions are left out (the zero products stay, for their signs).
Quaternion AboutZ(float degrees) {
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {0.f * s, 0.f * s, s, std::cos(half)};
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::FromTiltedEuler(Vector3 e) {
  // z first, then x, then y: q = qy * qx * qz. Animated bones turn about z alone, call after call
  // with the same x and y, so qy * qx is kept from the last call with those exact angles (the
  // same product, so the same bits).
  struct Turn {
    uint32_t x = 0, y = 0;
    Quaternion yx = AngleAxis(0, {0, 1, 0}) * AngleAxis(0, {1, 0, 0});
  };
  thread_local Turn last;
  const uint32_t x = std::bit_cast<uint32_t>(e.x), y = std::bit_cast<uint32_t>(e.y);
  if (x != last.x || y != last.y) last = {x, y, AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0})};
  return last.yx * AboutZ(e.z);
}

Vector3 Quaternion::ToEuler() const {
  // Inverse of FromEuler's z-x-y order.
  float sinX = 2.f * (w * x - y * z);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::copysign(90.f, sinX);
    ez = 0;
    // At the pole y and z are one degree of freedom; fold it into y.
    ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (x * x + y * y)) * kRadToDeg;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRadToDeg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return {};
  return {x / l, y / l, z / l, w / l};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::Rotate(Vector3 v) const {
  // v' = q v q*, expanded
  Vector3 u{x, y, z};
  auto cross = [](Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vector3 t = cross(u, v) * 2.f;
  return v + t * w + cross(u, t);
}

bool Quaternion::ApproximatelyEquals(const Quaternion& o, float eps) const {
  float dot = x * o.x + y * o.y + z * o.z + w * o.w;
  return std::fabs(std::fabs(dot) - 1.f) < eps;
}

}  // namespace bv
