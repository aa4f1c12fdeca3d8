/*
 * Binds the two per-axis switches to their content names; the component holds settings and
 * computes nothing itself.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(ContentSizeFitter)

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& t) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace bv
