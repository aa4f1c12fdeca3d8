#include "tests/game/motion/MotionFixture.h"

namespace bv::test {

BV_DEFINE_COMPONENT(MotionTestCounter)
void MotionTestCounter::Describe(TypeBuilder<MotionTestCounter>& t) { t.Operation("Hit", &MotionTestCounter::Hit); }

BV_DEFINE_COMPONENT(MotionTestImage)
void MotionTestImage::Describe(TypeBuilder<MotionTestImage>&) {}

}  // namespace bv::test
