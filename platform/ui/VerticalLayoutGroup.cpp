/*
 * Defines the component that stacks children vertically; the arranging is inherited from
 * LinearLayoutGroup.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(VerticalLayoutGroup)

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& t) { t.Inherit<LinearLayoutGroup>(); }

}  // namespace bv
