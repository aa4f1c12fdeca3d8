/*
 * Joins the points into a chain of edges for a ShapeSink, dropping those that lie too close to the
 * last kept one after scaling.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/core/Fields.h"
#include "platform/physics/ShapeSink.h"

namespace bv {

BV_DEFINE_COMPONENT(EdgeCollider2D)

void EdgeCollider2D::Describe(TypeBuilder<EdgeCollider2D>& t) {
  t.Inherit<Collider>();
  t.Field("points", &EdgeCollider2D::points);
}

namespace {
constexpr float kMinSegment = 0.005f;  // shorter segments are too small to collide with
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) const {
  auto at = [&](size_t i) {
    Vector2 p = points[i] + offset;
    return Vector2{p.x * scale.x, p.y * scale.y};
  };
  int segments = 0;
  size_t last = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    Vector2 a = at(last), b = at(i);
    // Measuring from the last kept point leaves no gap: with x at 0, 0.003 and 0.006, the middle
    // point is skipped and one edge spans 0 to 0.006.
    if ((b - a).SqrLength() < kMinSegment * kMinSegment) continue;
    sink.Edge(a, b);
    last = i;
    ++segments;
  }
  if (segments == 0) sink.Invalid("an edge needs at least 2 points apart");
}

}  // namespace bv
