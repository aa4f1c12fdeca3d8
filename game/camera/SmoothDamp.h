#pragma once
// Critically damped approach of a value toward a target: fast at first, easing in, never
// overshooting. The caller keeps `velocity` from call to call; it is the whole state.
#include <limits>

#include "platform/core/Vector.h"

namespace bv {

// smoothTime is roughly the time to reach the target (floored at 0.0001 s); maxSpeed caps the
// speed of the approach (infinity for none). A deltaTime of 0 leaves current and velocity as
// they are.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 1.f / 60.f);

}  // namespace bv
