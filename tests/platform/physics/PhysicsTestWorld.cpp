/*
 * Registers the contact recorder; its Describe adds nothing to the type.
 */
#include "tests/platform/physics/PhysicsTestWorld.h"

namespace bv::test {
BV_DEFINE_COMPONENT(ContactRecorder)
void ContactRecorder::Describe(TypeBuilder<ContactRecorder>&) {}
}  // namespace bv::test
