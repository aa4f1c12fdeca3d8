#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace bv {

// An open chain of two-sided segments through `points` (around `offset`). Points closer than a few
// millimetres to the previous one are skipped; fewer than two usable points is a content error.
class EdgeCollider2D : public Collider {
  BV_COMPONENT(EdgeCollider2D)

 public:
  std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};

  void BuildShapes(ShapeSink& sink, Vector2 scale) const override;
  bool MirrorSymmetric() const override { return false; }
};

}  // namespace bv
