#pragma once
// Small vector helpers, called as Extensions::SqrDisplacement(v, a, b).
#include "platform/core/Vector.h"

namespace bv {

struct Extensions {
  // Squared distance between a and b; the extended vector does not enter the result.
  static float SqrDisplacement(Vector3 vector3, Vector3 a, Vector3 b);
};

}  // namespace bv
