/*
 * Verifies a scale tween in its one-way, looping and pulsing forms, and what disabling does to it
 * before and after it has started. Each test finishes configuring the component inside an open
 * batch, commits it, and samples the x scale at chosen times. Disabling stops a tween still
 * waiting for its delay, but not one already running.
 */
#include "game/motion/TweenScale.h"
#include "tests/game/motion/MotionFixture.h"

namespace bv::test {
namespace {

class TweenScaleTest : public MotionFixture {
 protected:
  // Opens a batch and leaves it open so that the caller can add settings; nothing starts until the
  // caller commits it. The basic scaling then runs from 0.2 to 0.7 s, from 1 to 2 in x.
  TweenScale* Make(SceneObject*& o) {
    o = world.CreateObject("pulse");
    world.BeginBatch();
    auto* scale = o->AddComponent<TweenScale>();
    scale->scaleTo = {2, 2, 1};
    scale->scaleTime = 0.5f;
    scale->initialDelay = 0.2f;
    scale->easeType = Ease::Linear;
    return scale;
  }
  float X(SceneObject* o) { return o->transform().localScale().x; }
};

TEST_F(TweenScaleTest, CompletionEventOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    MotionTestCounter* counter = nullptr;
    OperationList event = CountingEvent(counter);
    SceneObject* o = nullptr;
    TweenScale* scale = Make(o);
    scale->completeCallbackAllowed = allowed;
    scale->completeEvent = event;
    world.CommitBatch();
    Seconds(1);
    EXPECT_FLOAT_EQ(X(o), 2);
    EXPECT_EQ(counter->hits, allowed ? 1 : 0);
  }
}

TEST_F(TweenScaleTest, DisabledBeforeTheDelayNeverScales) {
  SceneObject* o = nullptr;
  TweenScale* scale = Make(o);
  world.CommitBatch();
  Seconds(0.1);
  scale->setEnabled(false);
  Seconds(1);
  EXPECT_FLOAT_EQ(X(o), 1);
  EXPECT_EQ(tweener.aliveCount(), 0u);
}

TEST_F(TweenScaleTest, ResetOnDisableSnapsBackButTheRunningTweenGoesOn) {
  SceneObject* o = nullptr;
  TweenScale* scale = Make(o);
  scale->resetOnDisable = true;
  world.CommitBatch();
  // At 0.45 s the scale is about 1.5. The reset writes 1 straight away, and the next tween step
  // overwrites it.
  Seconds(0.45);  // mid-way
  EXPECT_GT(X(o), 1.2f);
  scale->setEnabled(false);
  EXPECT_FLOAT_EQ(X(o), 1);
  Frames(1);
  EXPECT_GT(X(o), 1.2f);  // the tween still writes
  Seconds(0.5);
  EXPECT_FLOAT_EQ(X(o), 2);
  // Shown again: the scale it has now is the new original.
  scale->setEnabled(true);
  EXPECT_FLOAT_EQ(scale->originalScale.x, 2);
}

TEST_F(TweenScaleTest, RepeatDelayPulsesOutAndBack) {
  SceneObject* o = nullptr;
  TweenScale* scale = Make(o);
  scale->isRepeatDelay = true;
  scale->repeatDelay = 1.5f;
  scale->loop = true;  // belongs to the one-way scaling only: the pulse still ends
  scale->loopCount = -1;
  world.CommitBatch();
  struct Sample {
    double at;  // seconds since enabling
    // The first pulse grows from 0.2 to 0.7 s and shrinks until 1.2 s. The next starts 1.5 s after
    // the first, at 1.7 s, so it peaks at 2.2 and ends at 2.7 s.
    float x;
  } samples[] = {{0.1, 1}, {0.7, 2}, {1.25, 1}, {1.65, 1}, {2.2, 2}, {2.75, 1}};
  double now = 0;
  for (const Sample& s : samples) {
    Seconds(s.at - now);
    now = s.at;
    // Scale changes by 2 a second, or 0.033 a frame, so the tolerance allows a sample to be one
    // frame off.
    EXPECT_NEAR(X(o), s.x, 0.04f) << "at " << s.at;
  }
}

TEST_F(TweenScaleTest, LoopRepeatsTheOneWayScaling) {
  SceneObject* o = nullptr;
  TweenScale* scale = Make(o);
  scale->loop = true;
  scale->loopCount = 2;  // out and back with the default back-and-forth kind
  scale->completeCallbackAllowed = true;
  MotionTestCounter* counter = nullptr;
  scale->completeEvent = CountingEvent(counter);
  world.CommitBatch();
  // One frame past the first play the scale has just turned back, to about 1.97. The event waits
  // for the second play, which ends at 1.2 s.
  Seconds(0.2 + 0.5 + kFrame);
  EXPECT_NEAR(X(o), 2, 0.05f);
  EXPECT_EQ(counter->hits, 0);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(X(o), 1);
  EXPECT_EQ(counter->hits, 1);
}

}  // namespace
}  // namespace bv::test
