#pragma once
// Result of a ray cast. `collider` stays readable until the end of the frame; keep a Ref<Collider>
// to hold on to it longer.
#include "platform/core/Vector.h"

namespace bv {

class Collider;

struct RaycastHit {
  bool hit = false;
  Collider* collider = nullptr;
  Vector2 point{};
  Vector2 normal{};
  float distance = 0;  // from the origin; 0 when the origin lies inside the collider

  explicit operator bool() const { return hit; }
};

// Whether queries see trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace bv
