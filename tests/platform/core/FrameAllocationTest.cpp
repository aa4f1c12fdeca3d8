/*
 * Runs a busy world and requires that, once warmed up, its frames make no allocations. Updates,
 * fixed updates, looping routines and repeating calls all go on while the counter watches.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/platform/core/TestComponents.h"
#include "tests/support/AllocationCounter.h"

namespace bv {
namespace {

class Busy : public Component {
  BV_COMPONENT(Busy)
 public:
  float value = 0;
  void Update() override { value += time().deltaTime(); }
  void FixedUpdate() override { value -= time().deltaTime(); }
  void Tick() { value += 1; }
};
BV_DEFINE_COMPONENT(Busy)
void Busy::Describe(TypeBuilder<Busy>& t) { t.Operation("Tick", &Busy::Tick); }

Routine Forever() {
  for (;;) {
    co_await WaitSeconds(0.1f);
    co_await NextFrame();
  }
}

TEST(FrameAllocationTest, SteadyFramesAllocateNothing) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  Log log;
  World world(log);
  // All 200 objects update; every tenth, 20 in all, also loops a routine, and every twentieth, 10
  // in all, has a repeating call.
  for (int i = 0; i < 200; ++i) {
    auto* b = world.CreateObject("o" + std::to_string(i))->AddComponent<Busy>();
    if (i % 10 == 0) b->StartRoutine(Forever());
    if (i % 20 == 0) b->InvokeRepeating("Tick", 0.05f, 0.05f);
  }
  for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);  // warm up
  // Created after the warm-up so that setup allocations stay out of the count.
  test::AllocationCounter counter;
  for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace bv
