#pragma once
#include "platform/physics/Collider.h"

namespace bv {

// A non-uniform scale keeps the circle round, with the larger of the two scales.
class CircleCollider2D : public Collider {
  BV_COMPONENT(CircleCollider2D)

 public:
  float radius = 0.5f;

  void BuildShapes(ShapeSink& sink, Vector2 scale) const override;
};

}  // namespace bv
