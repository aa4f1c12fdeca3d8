/*
 * Tests a looping rotation through its angle, its completion log line and the number of live
 * tweens. Components are added without a batch and configured afterwards, which works because the
 * swing starts in the first frame rather than on enabling. The cases cover how loops end,
 * cancelling during the delay and the direction of turn.
 */
#include "game/motion/TweenRotate.h"
#include "tests/game/motion/MotionFixture.h"

namespace bv::test {
namespace {

using TweenRotateTest = MotionFixture;

TEST_F(TweenRotateTest, LogsCompletionOnlyWhenTheLoopsEnd) {
  struct Case {
    const char* name;
    int loopCount;
    LoopType loopType;
    int lines;
  } cases[] = {
      {"defaults: endless back and forth", -1, LoopType::PingPong, 0},
      {"two plays", 2, LoopType::Restart, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture lines(log);
    SceneObject* o = world.CreateObject("swing");
    auto* rotate = o->AddComponent<TweenRotate>();
    rotate->rotation = {0, 0, 30};
    rotate->duration = 0.25f;
    rotate->easeType = Ease::Linear;
    rotate->loopCount = c.loopCount;
    rotate->loopType = c.loopType;
    Frames(8);  // the swing starts in the first frame, with no delay
    // Eight frames are 0.133 s of a 0.25 s linear swing, so the angle is 30 * 0.533 = 16 degrees.
    EXPECT_NEAR(o->transform().eulerAngles().z, 30 * 8 * kFrame / 0.25, 0.1);
    Seconds(3);
    EXPECT_EQ(lines.Count("Rotate Complete Callback"), c.lines);
    world.DestroyImmediate(o);
  }
}

TEST_F(TweenRotateTest, StartsOnlyOncePerLifeAndADisableBeforeTheDelayCancelsIt) {
  SceneObject* o = world.CreateObject("swing");
  auto* rotate = o->AddComponent<TweenRotate>();
  rotate->rotation = {0, 0, 90};
  rotate->duration = 0.1f;
  rotate->initialDelay = 0.5f;
  Seconds(0.2);
  rotate->setEnabled(false);
  Seconds(1);
  rotate->setEnabled(true);
  // Longer than delay and duration together, so a second start would have shown itself. The
  // disable at 0.2 s used up the one chance to start.
  Seconds(1);
  EXPECT_EQ(tweener.aliveCount(), 0u);
  EXPECT_TRUE(o->transform().localRotation().ApproximatelyEquals(Quaternion::Identity()));
}

TEST_F(TweenRotateTest, TakesTheShortWayRound) {
  SceneObject* o = world.CreateObject("swing");
  o->transform().setEulerAngles({0, 0, 350});
  auto* rotate = o->AddComponent<TweenRotate>();
  rotate->rotation = {0, 0, 10};
  rotate->duration = 1;
  rotate->easeType = Ease::Linear;
  rotate->loopCount = 1;
  // From 350 to 10 is 20 degrees forward, so half way is exactly 0. The extra frame lands at about
  // 0.33, clear of the wrap where an angle just short of 0 could read as nearly 360.
  Seconds(0.5 + kFrame);
  EXPECT_NEAR(o->transform().eulerAngles().z, 0, 1);  // through 0, not back through 180
  Seconds(1);
  EXPECT_NEAR(o->transform().eulerAngles().z, 10, 1e-3f);
}

}  // namespace
}  // namespace bv::test
