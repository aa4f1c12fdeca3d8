#include "game/camera/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace bv {

namespace {
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  const float s = std::max(0.0001f, smoothTime);
  const float omega = 2.f / s;
  const float x = omega * deltaTime;
  // A cubic fit of exp(-x), close enough for frame-sized steps and cheaper than the exponential.
  const float k = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - target;
  Vector3 goal = target;
  const float maxChange = maxSpeed * s;
  if (std::isfinite(maxChange) && change.SqrLength() > maxChange * maxChange) {
    change = change.Normalized() * maxChange;
    goal = current - change;  // a nearer stand-in target the capped speed can reach
  }

  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * k;
  Vector3 result = goal + (change + temp) * k;

  // Past the real target: stop on it. The velocity that would carry on is (target - target)/dt,
  // i.e. zero; set it directly so a zero step cannot divide by zero.
  if (Dot(target - current, result - target) > 0) {
    result = target;
    velocity = {};
  }
  return result;
}

}  // namespace bv
