/*
 * Checks a pool of integers by writing down every hook call. The hooks number objects in the order
 * they are made, so the journal shows which object was created, reused or destroyed, and when. The
 * tests cover reuse order, the maximum kept, and the check for double returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pool/Pool.h"

namespace bv {
namespace {

struct Journal {
  std::vector<std::string> lines;
  int made = 0;
  Pool<int>::Hooks Hooks() {
    // The hooks hold a pointer to this journal, so it must stay in place for as long as the pool
    // may call them.
    return {[this] {
              lines.push_back("create " + std::to_string(made));
              return made++;
            },
            [this](int o) { lines.push_back("take " + std::to_string(o)); },
            [this](int o) { lines.push_back("return " + std::to_string(o)); },
            [this](int o) { lines.push_back("destroy " + std::to_string(o)); }};
  }
};

TEST(PoolTest, HandsOutTheLastReturnedAndCreatesOnlyWhenEmpty) {
  Journal j;
  Pool<int> pool(j.Hooks(), true, 4, 10);
  int a = pool.Take();
  int b = pool.Take();
  EXPECT_NE(a, b);
  pool.Return(a);
  pool.Return(b);
  EXPECT_EQ(pool.Take(), b);
  EXPECT_EQ(j.made, 2);
  // The third argument, 4, creates nothing ahead: the first create comes with the first take.
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"create 0", "take 0", "create 1", "take 1", "return 0", "return 1", "take 1"}));
}

TEST(PoolTest, ReturnsBeyondTheMaximumAreDestroyed) {
  Journal j;
  Pool<int> pool(j.Hooks(), false, 0, 1);
  int a = pool.Take();
  int b = pool.Take();
  pool.Return(a);
  pool.Return(b);
  // Object 0 fills the single place, so object 1 is destroyed on return and no longer counts in
  // countAll.
  EXPECT_EQ(j.lines.back(), "destroy 1");
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.countAll(), 1);
}

TEST(PoolTest, RejectsANonPositiveMaximumAndADoubleReturnWhenChecked) {
  Journal j;
  EXPECT_THROW(Pool<int>(j.Hooks(), true, 0, 0), std::invalid_argument);
  EXPECT_THROW(Pool<int>(j.Hooks(), true, 0, -3), std::invalid_argument);
  Pool<int> pool(j.Hooks(), true, 0, 5);
  int a = pool.Take();
  pool.Return(a);
  EXPECT_THROW(pool.Return(a), std::logic_error);
  Pool<int> trusting(j.Hooks(), false, 0, 5);
  int b = trusting.Take();
  trusting.Return(b);
  // With the check off, the same double return goes unnoticed.
  EXPECT_NO_THROW(trusting.Return(b));
}

#if defined(BRENVOLT_ASSERTS)
// A pool that cannot make objects is a programmer error, caught where the pool is made.
TEST(PoolDeathTest, APoolWithoutACreateHookStopsAtOnce) {
  EXPECT_DEATH(Pool<int>({}, false, 0, 1), "a pool needs a create hook");
}
#endif

}  // namespace
}  // namespace bv
