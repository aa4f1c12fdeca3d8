/*
 * Describes an upright capsule collider and builds it from a box with a circle at each end.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/physics/ShapeSink.h"

namespace bv {

BV_DEFINE_COMPONENT(CapsuleCollider2D)

void CapsuleCollider2D::Describe(TypeBuilder<CapsuleCollider2D>& t) {
  t.Inherit<Collider>();
  t.Field("size", &CapsuleCollider2D::size);
}

void CapsuleCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) const {
  if (!(size.x > 0) || !(size.y > 0)) return sink.Invalid("size must be positive");
  Vector2 c{offset.x * scale.x, offset.y * scale.y};
  float w = size.x * std::fabs(scale.x);
  float h = size.y * std::fabs(scale.y);
  float r = w * 0.5f;
  // Size {1, 2} at scale 1 gives r = 0.5 and half = 0.5: circles at y -0.5 and 0.5 around the
  // centre, 2 high in all.
  float half = (h - w) * 0.5f;  // from the centre to each cap's centre
  // No straight part remains, so one circle as wide as the capsule replaces all three shapes.
  if (half <= 0) return sink.Circle(c, r);
  Vector2 box[4] = {c + Vector2{-r, -half}, c + Vector2{r, -half}, c + Vector2{r, half}, c + Vector2{-r, half}};
  sink.Polygon(box, 4);
  sink.Circle(c + Vector2{0, -half}, r);
  sink.Circle(c + Vector2{0, half}, r);
}

}  // namespace bv
