#pragma once
#include "platform/physics/Collider.h"

namespace bv {

// A vertical capsule of total size (width, height): a box between two half-circle caps (made of a
// box and two circles on one body). A height at or below the width gives a circle of that width.
class CapsuleCollider2D : public Collider {
  BV_COMPONENT(CapsuleCollider2D)

 public:
  Vector2 size{0.5f, 1};

  // The height as set (content units, before the object's scale); bounds() gives the world one.
  float height() const { return size.y; }
  float width() const { return size.x; }

  void BuildShapes(ShapeSink& sink, Vector2 scale) const override;
};

}  // namespace bv
