/*
 * Declares a box-shaped collider, one unit square by default, that builds its own shape.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace bv {

class BoxCollider2D : public Collider {
  BV_COMPONENT(BoxCollider2D)

 public:
  Vector2 size{1, 1};

  void BuildShapes(ShapeSink& sink, Vector2 scale) const override;
};

}  // namespace bv
