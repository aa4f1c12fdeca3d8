/*
 * Binds the one switch; the component itself does no clipping.
 */
#include "platform/ui/Mask.h"

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(Mask)

void Mask::Describe(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace bv
