/*
 * Describes a box collider's fields and builds its shape as one four-cornered polygon, scaled and
 * shifted by the offset.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/physics/ShapeSink.h"

namespace bv {

BV_DEFINE_COMPONENT(BoxCollider2D)

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  t.Inherit<Collider>();
  t.Field("size", &BoxCollider2D::size);
}

void BoxCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) const {
  if (!(size.x > 0) || !(size.y > 0)) return sink.Invalid("size must be positive");
  Vector2 c{offset.x * scale.x, offset.y * scale.y};
  // A mirroring scale moves the centre but must not flip the half extents, so the corners stay
  // counter-clockwise.
  Vector2 h{size.x * std::fabs(scale.x) * 0.5f, size.y * std::fabs(scale.y) * 0.5f};
  Vector2 corners[4] = {c + Vector2{-h.x, -h.y}, c + Vector2{h.x, -h.y}, c + Vector2{h.x, h.y}, c + Vector2{-h.x, h.y}};
  sink.Polygon(corners, 4);
}

}  // namespace bv
