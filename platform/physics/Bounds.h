#pragma once
// An axis-aligned box in world units. Colliders report their extent as one; z carries the object's
// depth so a centre can stand in for a 3D point.
#include "platform/core/Vector.h"

namespace bv {

struct Bounds {
  Vector3 center{};
  Vector3 size{};

  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
  bool Contains(Vector2 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
};

}  // namespace bv
