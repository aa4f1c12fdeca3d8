/*
 * Covers two one-shot moves: one towards another object and one by a fixed offset. Each test
 * enables a mover, steps the world past delay and duration, and compares local positions. The
 * first kind reads its goal when the delay ends; the second adds its offset to wherever the object
 * stands.
 */
#include "game/motion/TweenMoveOnce.h"
#include "game/motion/TweenMoveOnceVector.h"
#include "tests/game/motion/MotionFixture.h"

namespace bv::test {
namespace {

using TweenMoveOnceTest = MotionFixture;

// The move runs from 0.5 to 1.0 s. The goal shifts at 0.25 s, the mover is still at the origin at
// 0.45 s, and it has arrived by 1.05 s. Reading the goal on enabling would have sent it to (5, 0,
// 0).
TEST_F(TweenMoveOnceTest, HeadsForTheTargetAsItStandsWhenTheMoveStarts) {
  MotionTestCounter* counter = nullptr;
  OperationList event = CountingEvent(counter);
  SceneObject* goal = world.CreateObject("goal");
  goal->transform().setLocalPosition({5, 0, 0});
  SceneObject* o = world.CreateObject("mover");
  world.BeginBatch();
  auto* move = o->AddComponent<TweenMoveOnce>();
  move->target = goal;
  move->duration = 0.5f;
  move->initialDelay = 0.5f;
  move->CompleteEvent = event;
  world.CommitBatch();

  Seconds(0.25);
  goal->transform().setLocalPosition({-2, 3, 0});  // before the move starts: this is where it goes
  Seconds(0.2);
  ExpectNear(o->transform().localPosition(), {0, 0, 0});
  Seconds(0.6);
  ExpectNear(o->transform().localPosition(), {-2, 3, 0});
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(TweenMoveOnceTest, WithoutATargetWarnsAndStaysPut) {
  // Capture begins before the component exists, so a warning given as early as its enabling is
  // caught too.
  LogCapture lines(log);
  SceneObject* o = world.CreateObject("mover");
  o->transform().setLocalPosition({1, 1, 0});
  o->AddComponent<TweenMoveOnce>();
  Frames(3);
  ExpectNear(o->transform().localPosition(), {1, 1, 0});
  EXPECT_TRUE(lines.Contains("TweenMoveOnce on 'mover': no target to move to"));
}

TEST_F(TweenMoveOnceTest, VectorMovesByItsOffsetOnEveryEnablingFromWhereItStands) {
  MotionTestCounter* counter = nullptr;
  OperationList event = CountingEvent(counter);
  SceneObject* o = world.CreateObject("mover");
  o->transform().setLocalPosition({1, 0, 0});
  world.BeginBatch();
  auto* move = o->AddComponent<TweenMoveOnceVector>();
  move->target = {2, -1, 0};
  move->duration = 0.3f;
  move->initialDelay = 0.1f;
  move->CompleteEvent = event;
  world.CommitBatch();

  Seconds(0.5);
  ExpectNear(o->transform().localPosition(), {3, -1, 0});
  // Reactivating the object plays the move again: (1, 0) plus (2, -1) gave (3, -1), and a second
  // helping gives (5, -2).
  o->SetActive(false);
  o->SetActive(true);
  Seconds(0.5);
  ExpectNear(o->transform().localPosition(), {5, -2, 0});
  EXPECT_EQ(counter->hits, 2);
}

}  // namespace
}  // namespace bv::test
