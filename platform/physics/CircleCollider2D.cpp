/*
 * Turns the radius and offset into one scaled circle for a ShapeSink, or reports the radius as
 * invalid.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/physics/ShapeSink.h"

namespace bv {

BV_DEFINE_COMPONENT(CircleCollider2D)

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  t.Inherit<Collider>();
  t.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) const {
  // Written as a negation so that a NaN radius is refused too.
  if (!(radius > 0)) return sink.Invalid("radius must be positive");
  float k = std::max(std::fabs(scale.x), std::fabs(scale.y));
  sink.Circle({offset.x * scale.x, offset.y * scale.y}, radius * k);
}

}  // namespace bv
