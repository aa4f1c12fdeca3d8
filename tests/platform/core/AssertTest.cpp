/*
 * Checks BV_ASSERT in both builds: with BRENVOLT_ASSERTS defined, a failing condition ends the
 * process with file, line, condition and message; without it, the condition is not evaluated.
 */
#include <gtest/gtest.h>

#include "platform/core/Assert.h"

namespace bv {
namespace {

#if defined(BRENVOLT_ASSERTS)

TEST(AssertDeathTest, AFailureNamesTheLineTheConditionAndTheMessage) {
  EXPECT_DEATH(BV_ASSERT(1 + 1 == 3, "arithmetic is broken"),
               "AssertTest\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3: arithmetic is broken");
}

#else

TEST(AssertTest, WithoutAssertionsTheConditionIsNotEvaluated) {
  int evaluated = 0;
  BV_ASSERT(++evaluated > 0, "never evaluated");
  EXPECT_EQ(evaluated, 0);
}

#endif

}  // namespace
}  // namespace bv
