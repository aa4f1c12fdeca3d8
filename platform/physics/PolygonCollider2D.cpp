#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/physics/ShapeSink.h"

namespace bv {

BV_DEFINE_COMPONENT(PolygonCollider2D)

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& t) {
  t.Inherit<Collider>();
  t.Field("points", &PolygonCollider2D::points);
}

namespace {
constexpr int kMaxPiece = 8;  // Box2D's polygon limit
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) const {
  const int n = static_cast<int>(points.size());
  if (n < 3) return sink.Invalid("a polygon needs at least 3 points");
  auto at = [&](int i) {
    Vector2 p = points[static_cast<size_t>(i)] + offset;
    return Vector2{p.x * scale.x, p.y * scale.y};
  };
  if (n <= kMaxPiece) {
    Vector2 v[kMaxPiece];
    for (int i = 0; i < n; ++i) v[i] = at(i);
    return sink.Polygon(v, n);
  }
  // A convex outline splits into a fan of pieces around point 0, each sharing an edge with the
  // next. Convexity of the whole is checked first: a dent would hide inside the fan.
  float sign = 0;
  for (int i = 0; i < n; ++i) {
    Vector2 a = points[static_cast<size_t>(i)], b = points[static_cast<size_t>((i + 1) % n)],
            c = points[static_cast<size_t>((i + 2) % n)];
    Vector2 e = b - a, f = c - b;
    float turn = e.x * f.y - e.y * f.x;
    if (turn == 0) continue;
    if (sign != 0 && (turn > 0) != (sign > 0)) return sink.Invalid("the points are not convex");
    sign = turn;
  }
  for (int start = 1; start < n - 1; start += kMaxPiece - 2) {
    int count = std::min(kMaxPiece - 1, n - start);
    Vector2 v[kMaxPiece];
    v[0] = at(0);
    for (int i = 0; i < count; ++i) v[i + 1] = at(start + i);
    if (count + 1 >= 3) sink.Polygon(v, count + 1);
  }
}

}  // namespace bv
