/*
 * Registers the marker component, which has no fields to describe.
 */
#include "game/level/Bridge.h"

namespace bv {

BV_DEFINE_COMPONENT(Bridge)

void Bridge::Describe(TypeBuilder<Bridge>&) {}

}  // namespace bv
