/*
 * Tests the world's scheduler: routines, which are coroutines that wait for frames, scaled time or
 * real time, and calls made by operation name after a delay. The fixture holds a world and a
 * Recorder that starts both; tests step the world at 60 frames a second, then compare what the
 * routines pushed into a list or how many pings reached the journal. Both kinds of work belong to
 * the component that started them and end when its object is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/platform/core/TestComponents.h"

namespace bv {
namespace {

using test::Journal;
using test::Recorder;
constexpr double kFrame = 1.0 / 60;

Routine Steps(std::vector<std::string>& out, const Time& t) {
  out.push_back("begin");
  co_await NextFrame();
  out.push_back("frame " + std::to_string(t.frameCount()));
  co_await WaitSeconds(0.5f);
  out.push_back("scaled");
  co_await WaitRealSeconds(0.5f);
  out.push_back("real");
}

Routine Inner(std::vector<std::string>& out) {
  out.push_back("inner begin");
  co_await WaitSeconds(0.1f);
  out.push_back("inner end");
}

Routine Outer(std::vector<std::string>& out) {
  out.push_back("outer begin");
  co_await Inner(out);
  out.push_back("outer end");
}

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is shared between tests, so pings left by an earlier one would be counted here.
    Journal().clear();
    owner = world.CreateObject("owner")->AddComponent<Recorder>();
    owner->label = "r";
  }
  void Run(double seconds) {
    // Rounds to whole frames: Run(0.45) gives 27 and Run(0.1) gives 6. Waits are therefore checked
    // a few frames either side of their due time, not right on it.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.Frame(kFrame);
  }
  int Pings() const {
    int n = 0;
    for (auto& l : Journal()) n += l == "r:Ping";
    return n;
  }
  // Declared before world, which is built from it and must be destroyed first.
  Log log;
  World world{log};
  Recorder* owner = nullptr;
  std::vector<std::string> out;
};

TEST_F(SchedulerTest, RoutineRunsAtOnceThenWaitsForFramesScaledAndRealTime) {
  owner->StartRoutine(Steps(out, world.time()));
  EXPECT_EQ(out, std::vector<std::string>{"begin"});
  world.Frame(kFrame);
  EXPECT_EQ(out.back(), "frame 1");
  // The 0.5 s wait began in the frame just run: 27 frames, 0.45 s, leave it pending, and 6 more,
  // 0.55 s in all, complete it.
  Run(0.45);
  EXPECT_EQ(out.back(), "frame 1");
  Run(0.1);
  EXPECT_EQ(out.back(), "scaled");
  world.time().setTimeScale(0);  // real-time waits carry on while paused
  Run(0.55);
  EXPECT_EQ(out.back(), "real");
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(SchedulerTest, ScaledWaitsStopAtTimeScaleZero) {
  owner->StartRoutine(Inner(out));
  world.time().setTimeScale(0);
  Run(2);
  EXPECT_EQ(out, std::vector<std::string>{"inner begin"});
  world.time().setTimeScale(1);
  Run(0.2);
  EXPECT_EQ(out.back(), "inner end");
}

TEST_F(SchedulerTest, NestedRoutinesResumeTheirCaller) {
  owner->StartRoutine(Outer(out));
  Run(0.2);
  EXPECT_EQ(out, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(SchedulerTest, RoutinesEndWithTheirOwnersObjectButNotWithADisabledComponent) {
  owner->StartRoutine(Inner(out));
  owner->setEnabled(false);
  Run(0.2);
  EXPECT_EQ(out.back(), "inner end");

  out.clear();
  // The component is still disabled from above, yet starting works; switching the object off ends
  // the routine, and switching it on again does not bring it back.
  owner->StartRoutine(Inner(out));
  owner->object().SetActive(false);
  owner->object().SetActive(true);
  Run(0.2);
  EXPECT_EQ(out, std::vector<std::string>{"inner begin"});

  out.clear();
  // Destroying the object must end both the waiting inner routine and the outer one that awaits
  // it, leaving none counted.
  owner->StartRoutine(Outer(out));
  world.Destroy(&owner->object());
  Run(0.5);
  EXPECT_EQ(out, (std::vector<std::string>{"outer begin", "inner begin"}));
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(SchedulerTest, StopRoutineEndsOnlyThatRoutine) {
  RoutineId a = owner->StartRoutine(Inner(out));
  std::vector<std::string> other;
  owner->StartRoutine(Inner(other));
  owner->StopRoutine(a);
  Run(0.2);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(other.back(), "inner end");
}

TEST_F(SchedulerTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  // Owner and output are parameters because a coroutine's frame keeps its parameters, while
  // captures would stay in the lambda object.
  auto selfStop = [](Recorder& r, std::vector<std::string>& o) -> Routine {
    co_await NextFrame();
    r.object().SetActive(false);
    o.push_back("after deactivate");  // runs on to the next wait, then never again
    co_await NextFrame();
    o.push_back("never");
  };
  owner->StartRoutine(selfStop(*owner, out));
  Run(0.1);
  EXPECT_EQ(out, std::vector<std::string>{"after deactivate"});
}

TEST_F(SchedulerTest, DelayedCallsOnceAndRepeatingWithCancel) {
  owner->Invoke("Ping", 0.5f);
  Run(0.45);
  EXPECT_EQ(Pings(), 0);
  Run(0.1);
  EXPECT_EQ(Pings(), 1);
  Run(1);
  EXPECT_EQ(Pings(), 1);

  Journal().clear();
  owner->InvokeRepeating("Ping", 0.1f, 0.25f);
  EXPECT_TRUE(owner->IsInvoking("Ping"));
  Run(1.0);  // at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(Pings(), 4);
  owner->CancelInvoke("Ping");
  EXPECT_FALSE(owner->IsInvoking("Ping"));
  Run(1.0);
  EXPECT_EQ(Pings(), 4);
}

TEST_F(SchedulerTest, DelayedCallsWaitWhilePausedAndEndWithTheirOwner) {
  owner->Invoke("Ping", 0.2f);
  world.time().setTimeScale(0);
  Run(1);
  EXPECT_EQ(Pings(), 0);
  world.time().setTimeScale(1);
  Run(0.25);
  EXPECT_EQ(Pings(), 1);

  owner->Invoke("Ping", 0.2f);
  world.Destroy(&owner->object());
  Run(0.5);
  EXPECT_EQ(Pings(), 1);
}

TEST_F(SchedulerTest, UnknownOperationIsAnErrorAndSchedulesNothing) {
  LogCapture capture(log);
  owner->Invoke("NoSuchThing", 0.1f);
  EXPECT_FALSE(owner->IsInvoking());
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].find("NoSuchThing"), std::string::npos);
}

TEST_F(SchedulerTest, ExceptionInARoutineIsLoggedAndEndsIt) {
  LogCapture capture(log);
  // Throws after its first wait, so the exception arises inside Frame and not in StartRoutine.
  auto thrower = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  owner->StartRoutine(thrower());
  Run(0.1);
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
  ASSERT_FALSE(capture.Lines().empty());
  EXPECT_NE(capture.Lines()[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace bv
