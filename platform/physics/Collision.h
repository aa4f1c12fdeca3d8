#pragma once
// What a solid contact tells each side. Seen from the receiving component: `collider` is the one it
// touched (on the other object), `otherCollider` its own, `rigidbody` the body of the touched one
// (null for a static collider without a Rigidbody2D). The pointers are valid during the call only.
#include "platform/core/Vector.h"

namespace bv {

class Collider;
class Rigidbody2D;

struct Collision {
  Collider* collider = nullptr;
  Collider* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vector2 point{};             // a contact point in world units, taken when the contact began
  Vector2 normal{};            // unit; points from `collider` towards the receiver
  Vector2 relativeVelocity{};  // velocity of `collider`'s body minus the receiver's body
};

}  // namespace bv
