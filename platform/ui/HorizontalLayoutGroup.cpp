/*
 * Adds no fields of its own; the inherited ones describe a row completely.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(HorizontalLayoutGroup)

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) { t.Inherit<LinearLayoutGroup>(); }

}  // namespace bv
