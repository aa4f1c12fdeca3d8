/*
 * Binds the padding and alignment that the concrete groups take over through Inherit<LayoutGroup>.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(LayoutGroup)

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
  t.Field("padding", &LayoutGroup::padding);
  t.Field("childAlignment", &LayoutGroup::childAlignment);
}

}  // namespace bv
