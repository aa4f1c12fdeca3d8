#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace bv {

// A convex polygon given by its points around `offset`, either winding. More than eight points are
// split into several convex pieces; a concave or degenerate outline is a content error and the
// collider then has no shape.
class PolygonCollider2D : public Collider {
  BV_COMPONENT(PolygonCollider2D)

 public:
  std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void BuildShapes(ShapeSink& sink, Vector2 scale) const override;
  bool MirrorSymmetric() const override { return false; }
};

}  // namespace bv
