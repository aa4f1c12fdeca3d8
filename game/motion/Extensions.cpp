/*
 * Sums the squared differences per axis, which needs no square root.
 */
#include "game/motion/Extensions.h"

namespace bv {

float Extensions::SqrDisplacement(Vector3 /*vector3*/, Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace bv
