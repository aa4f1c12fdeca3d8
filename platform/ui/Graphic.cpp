/*
 * Binds the colour and the pointer switch; the state tint has no field here.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(Graphic)

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace bv
