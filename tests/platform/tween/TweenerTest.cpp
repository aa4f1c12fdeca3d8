/*
 * Runs tweens inside a world stepped a sixtieth of a second at a time and checks where transforms,
 * sprite alphas and plain floats stand after a counted number of frames. Tests start tweens
 * through the fixture's tweener, tune them with chained setters, advance with Frames and read the
 * result back. Expected values come from frame arithmetic, so the durations, delays and frame
 * counts in a test belong together: changing one moves the points where it samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweener.h"

namespace {

// Stands in for a sprite renderer or interface image.
class TweenTestSprite : public bv::Component, public bv::Fadeable {
  BV_COMPONENT(TweenTestSprite)
 public:
  float a = 1;
  float alpha() const override { return a; }
  void setAlpha(float v) override { a = v; }
};
BV_DEFINE_COMPONENT(TweenTestSprite)
void TweenTestSprite::Describe(bv::TypeBuilder<TweenTestSprite>&) {}

using bv::Ease;
using bv::LoopType;
using bv::Vector3;

// A tween of 0.5 s takes 30 of these frames; one of 0.37 s ends in the 23rd, since 22 frames give
// only 0.3667 s.
constexpr double kFrame = 1.0 / 60;

// Members are built as log, tweener, world and torn down in reverse. The constructor registers the
// tweener as a system of the world, which is how world.Frame reaches the tweens.
class Tweens : public ::testing::Test {
 protected:
  Tweens() : world(log) { world.AddSystem(&tweener); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  float Z(bv::SceneObject* o) { return o->transform().eulerAngles().z; }

  bv::Log log;
  bv::Tweener tweener;  // outlives the world, which calls it while it shuts down
  bv::World world;
};

// One object serves all the cases. Its parent stands at (10, -3), so world and local positions
// differ and a tween that mixed them up would miss its target.
TEST_F(Tweens, EachPropertyPassesMidwayAndLandsExactlyOnItsTarget) {
  auto* parent = world.CreateObject("parent");
  parent->transform().setLocalPosition({10, -3, 0});
  auto* o = world.CreateObject("o", parent);
  auto* sprite = o->AddComponent<TweenTestSprite>();
  float counter = 0;
  o->transform().setLocalScale({1, 1, 1});

  struct Case {
    const char* name;
    std::function<bv::Tween()> make;
    std::function<Vector3()> read;
    Vector3 start, target;
    float tolerance = 0;  // the world position goes through the parent's transform and back
  } cases[] = {
      {"world position",
       [&] {
         return tweener.MoveTo(*o, {3.3f, 7.1f, 0}, 0.37f);
       },
       [&] { return o->transform().position(); },
       {10, -3, 0},
       {3.3f, 7.1f, 0},
       1e-5f},
      {"local position",
       [&] {
         return tweener.LocalMoveTo(*o, {-1.7f, 2.9f, 0}, 0.37f);
       },
       [&] { return o->transform().localPosition(); },
       {0, 0, 0},
       {-1.7f, 2.9f, 0}},
      {"local scale",
       [&] {
         return tweener.ScaleTo(*o, {0.3f, 2.7f, 1}, 0.37f);
       },
       [&] { return o->transform().localScale(); },
       {1, 1, 1},
       {0.3f, 2.7f, 1}},
      {"opacity",
       [&] { return tweener.FadeTo(*o, 0.13f, 0.37f); },
       [&] {
         return Vector3{sprite->a, 0, 0};
       },
       {1, 0, 0},
       {0.13f, 0, 0}},
      {"float",
       [&] { return tweener.FloatTo(o, 5, 123.4f, 0.37f, [&](float v) { counter = v; }); },
       [&] {
         return Vector3{counter, 0, 0};
       },
       {5, 0, 0},
       {123.4f, 0, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous case left. The world move, for example, ends at local (-6.7, 10.1),
    // while the local move expects to start from 0.
    o->transform().setLocalPosition({});
    o->transform().setLocalScale({1, 1, 1});
    sprite->a = 1;
    bv::Tween t = c.make().SetEase(Ease::Linear);
    Frames(11);  // 0.1833 s of 0.37
    Vector3 mid = c.read();
    // 11 frames of 0.37 s are a share of 0.4955: the float case then stands at 5 + 118.4 * 0.4955,
    // about 63.67.
    float share = static_cast<float>(11 * kFrame / 0.37);
    EXPECT_NEAR(mid.x, c.start.x + (c.target.x - c.start.x) * share, 1e-3f);
    EXPECT_NEAR(mid.y, c.start.y + (c.target.y - c.start.y) * share, 1e-3f);
    Frames(12);
    if (c.tolerance == 0) {
      EXPECT_EQ(c.read(), c.target);
    } else {
      EXPECT_NEAR(c.read().x, c.target.x, c.tolerance);
      EXPECT_NEAR(c.read().y, c.target.y, c.tolerance);
    }
    EXPECT_FALSE(t.IsAlive());
  }
  EXPECT_EQ(tweener.aliveCount(), 0u);
}

// Out-quad is 1 - (1 - t)^2: halfway through the second, t = 0.5 gives 0.75, where linear would
// give 0.5.
TEST_F(Tweens, DefaultEaseIsOutQuad) {
  auto* o = world.CreateObject("o");
  tweener.LocalMoveTo(*o, {1, 0, 0}, 1.f);
  Frames(30);
  EXPECT_NEAR(o->transform().localPosition().x, 0.75f, 1e-3f);
}

TEST_F(Tweens, DelayHoldsTheTweenAndItStartsFromWhereTheObjectStandsThen) {
  auto* o = world.CreateObject("o");
  tweener.LocalMoveTo(*o, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  Frames(12);  // 0.2 s
  EXPECT_EQ(o->transform().localPosition().x, 0);
  o->transform().setLocalPosition({4, 0, 0});
  // 15 frames of delay, then 15 of the 30 play frames: half way from 4 to 10 is 7. Had the start
  // been taken at creation, it would be 5. The tolerance is less than the 0.2 covered in a frame,
  // so being one frame off fails too.
  Frames(3 + 15);  // delay over, then half the play
  EXPECT_NEAR(o->transform().localPosition().x, 7, 0.05f);
}

// Frame 45 is 9 frames, a quarter, into play 2. Restart begins again from 0 and shows 0.25,
// PingPong runs back and shows 0.75, Incremental adds to the 1 already reached and shows 1.25. At
// frame 81, a quarter into play 3, PingPong runs forward again and Incremental stands at 2.25.
TEST_F(Tweens, LoopKinds) {
  // Three plays of 0 -> 1 over 0.6 s (36 frames), linear; sampled a quarter into plays 2 and 3.
  struct Case {
    LoopType type;
    float play2Quarter, play3Quarter, end;
  } cases[] = {
      {LoopType::Restart, 0.25f, 0.25f, 1},
      {LoopType::PingPong, 0.75f, 0.25f, 1},
      {LoopType::Incremental, 1.25f, 2.25f, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(bv::LoopTypeName(c.type)));
    auto* o = world.CreateObject("o");
    int completed = 0;
    tweener.LocalMoveTo(*o, {1, 0, 0}, 0.6f).SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] { ++completed; });
    auto x = [&] { return o->transform().localPosition().x; };
    Frames(36 + 9);
    EXPECT_NEAR(x(), c.play2Quarter, 1e-3f);
    Frames(36);
    EXPECT_NEAR(x(), c.play3Quarter, 1e-3f);
    EXPECT_EQ(completed, 0);
    Frames(36);
    EXPECT_EQ(x(), c.end);
    EXPECT_EQ(completed, 1);
    Frames(36);
    EXPECT_EQ(completed, 1);
  }
}

// Two legs of 12 frames fit in the 30. The second runs backwards, so the exact end value is the
// starting scale, not the target.
TEST_F(Tweens, EvenPingPongEndsWhereItStarted) {
  auto* o = world.CreateObject("o");
  o->transform().setLocalScale({2, 2, 1});
  tweener.ScaleTo(*o, {3, 3, 1}, 0.2f).SetLoops(2, LoopType::PingPong);
  Frames(30);
  EXPECT_EQ(o->transform().localScale(), (Vector3{2, 2, 1}));
}

TEST_F(Tweens, EndlessLoopsNeverComplete) {
  auto* o = world.CreateObject("o");
  bool completed = false;
  bv::Tween t = tweener.LocalRotateTo(*o, {0, 0, 40}, 0.1f).SetLoops(-1, LoopType::PingPong).OnComplete([&] {
    completed = true;
  });
  // These 10 s hold a hundred plays of 0.1 s, none of which may report completion.
  Frames(600);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(completed);
  world.Frame(1000.0);  // a stall of many plays costs one step
  EXPECT_TRUE(t.IsPlaying());
}

TEST_F(Tweens, CompletionIsCalledOnceAndKillChoosesWhetherToComplete) {
  auto* o = world.CreateObject("o");
  int a = 0, b = 0, c = 0;
  bv::Tween ta = tweener.LocalMoveTo(*o, {1, 0, 0}, 0.1f).OnComplete([&] { ++a; });
  bv::Tween tb = tweener.ScaleTo(*o, {5, 5, 5}, 1.f).SetLoops(-1).OnComplete([&] { ++b; });
  bv::Tween tc = tweener.LocalRotateTo(*o, {0, 0, 90}, 1.f).OnComplete([&] { ++c; });
  Frames(10);
  tb.Kill(true);  // jumps to the end and calls back, even when endless
  tc.Kill();      // quietly, where it stands
  Frames(10);
  ta.Kill(true);  // stale: ignored
  // A second Kill(true) on an ended handle must not call back again, which is why b is expected to
  // be 1 and not 2.
  tb.Kill(true);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(o->transform().localScale(), (Vector3{5, 5, 5}));
  // Stopped after 10 of 60 frames, the default ease has covered 1 - (5/6)^2 = 0.306 of the turn,
  // about 27.5 degrees.
  EXPECT_LT(Z(o), 90);
  EXPECT_GT(Z(o), 0);
  EXPECT_FALSE(ta.IsAlive() || tb.IsAlive() || tc.IsAlive());
}

TEST_F(Tweens, TimeScaleZeroHoldsFollowingTweensOnly) {
  auto* a = world.CreateObject("a");
  auto* b = world.CreateObject("b");
  tweener.LocalMoveTo(*a, {1, 0, 0}, 0.5f);
  tweener.LocalMoveTo(*b, {1, 0, 0}, 0.5f).SetIgnoreTimeScale();
  world.time().setTimeScale(0);
  Frames(40);
  EXPECT_EQ(a->transform().localPosition().x, 0);
  EXPECT_EQ(b->transform().localPosition().x, 1);
  world.time().setTimeScale(2);
  Frames(15);
  EXPECT_EQ(a->transform().localPosition().x, 1);
}

TEST_F(Tweens, DefaultIgnoreTimeScaleAppliesToTweensMadeAfterIt) {
  auto* before = world.CreateObject("before");
  auto* after = world.CreateObject("after");
  auto* reset = world.CreateObject("reset");
  tweener.LocalMoveTo(*before, {1, 0, 0}, 0.2f);
  tweener.SetDefaultIgnoreTimeScale(true);
  tweener.LocalMoveTo(*after, {1, 0, 0}, 0.2f);
  // The default is off again before the first frame, so the middle tween only finishes if it took
  // the setting when it was made.
  tweener.SetDefaultIgnoreTimeScale(false);
  tweener.LocalMoveTo(*reset, {1, 0, 0}, 0.2f);
  world.time().setTimeScale(0);
  Frames(20);
  EXPECT_EQ(before->transform().localPosition().x, 0);
  EXPECT_EQ(after->transform().localPosition().x, 1);
  EXPECT_EQ(reset->transform().localPosition().x, 0);
}

TEST_F(Tweens, PauseAndResumeReachOnlyThatObjectAndGoOnFromWhereItStopped) {
  auto* a = world.CreateObject("a");
  auto* b = world.CreateObject("b");
  auto* sprite = a->AddComponent<TweenTestSprite>();
  tweener.LocalMoveTo(*a, {1, 0, 0}, 1.f).SetEase(Ease::Linear);
  tweener.FadeTo(*a, 0, 1.f).SetEase(Ease::Linear);
  tweener.LocalMoveTo(*b, {2, 0, 0}, 2.f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_EQ(tweener.PauseAll(*a), 2);
  Frames(30);
  EXPECT_NEAR(a->transform().localPosition().x, 0.25f, 1e-3f);
  EXPECT_NEAR(sprite->a, 0.75f, 1e-3f);
  EXPECT_NEAR(b->transform().localPosition().x, 0.75f, 1e-3f);
  EXPECT_EQ(tweener.ResumeAll(*a), 2);
  EXPECT_EQ(tweener.ResumeAll(*a), 0);
  // 15 frames before the pause and 15 after make 0.5 s; counting the 30 paused frames would put
  // the object at 1.
  Frames(15);
  EXPECT_NEAR(a->transform().localPosition().x, 0.5f, 1e-3f);
  EXPECT_EQ(tweener.KillAll(*a), 2);
  EXPECT_EQ(tweener.aliveCount(), 1u);
}

TEST_F(Tweens, InactiveObjectsKeepTweening) {
  auto* o = world.CreateObject("o");
  bool done = false;
  tweener.LocalMoveTo(*o, {1, 0, 0}, 0.2f).OnComplete([&] { done = true; });
  o->SetActive(false);
  Frames(20);
  EXPECT_TRUE(done);
  EXPECT_EQ(o->transform().localPosition().x, 1);
}

TEST_F(Tweens, DestroyedTargetsEndQuietly) {
  auto* moved = world.CreateObject("moved");
  auto* owner = world.CreateObject("owner");
  auto* faded = world.CreateObject("faded");
  auto* sprite = faded->AddComponent<TweenTestSprite>();
  int calls = 0;
  float value = 0;
  bv::Tween t = tweener.LocalMoveTo(*moved, {1, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
  tweener.FloatTo(owner, 0, 1, 0.5f, [&](float v) { value = v; }).OnComplete([&] { ++calls; });
  tweener.FadeTo(*sprite, 0, 0.5f).OnComplete([&] { ++calls; });
  Frames(5);
  world.Destroy(moved);
  world.Destroy(owner);
  world.Destroy(sprite);  // the component alone
  // The value is read one frame after the destroy calls, so the test leaves open whether the float
  // tween writes once more before it ends.
  Frames(1);
  float frozen = value;
  Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(value, frozen);
  EXPECT_FALSE(t.IsAlive());
  t.Kill(true);
  EXPECT_EQ(tweener.aliveCount(), 0u);
}

TEST_F(Tweens, RotationTakesTheShortWayUnlessToldToSpin) {
  auto* o = world.CreateObject("o");
  o->transform().setEulerAngles({0, 0, 350});
  tweener.RotateTo(*o, {0, 0, 10}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  float mid = Z(o);
  // Half way along the short 20 degrees is 360, which may read as just above 0 or just below 360;
  // hence the two-sided check.
  EXPECT_TRUE(mid < 0.1f || mid > 359.9f) << mid;  // through 0, not back through 180
  Frames(16);
  EXPECT_NEAR(Z(o), 10, 1e-3f);

  // Beyond a full turn: from 10 to 730 is two turns; Add turns by the amount given.
  tweener.LocalRotateTo(*o, {0, 0, 730}, 1.f, bv::RotateMode::Beyond360).SetEase(Ease::Linear);
  // There are 720 degrees to go, so a quarter is 180 on top of 10. Taking the short way to 730
  // would not move at all, as it is the same angle as 10.
  Frames(15);  // a quarter: 190
  EXPECT_NEAR(Z(o), 190, 0.1f);
  Frames(46);
  EXPECT_NEAR(Z(o), 10, 1e-3f);
  tweener.LocalRotateTo(*o, {0, 0, -540}, 1.f, bv::RotateMode::Add).SetEase(Ease::Linear);
  // A third and the end read alike: 10 - 180 = -170 and 10 - 540 = -530 both wrap to 190.
  Frames(20);  // a third: -180 from 10
  EXPECT_NEAR(Z(o), 190, 0.1f);
  Frames(41);
  EXPECT_NEAR(Z(o), 190, 1e-3f);
}

TEST_F(Tweens, NewestTweenOnAPropertyWinsWhileBothRun) {
  // A return leg started while the out leg still runs: the out leg keeps writing but is
  // overwritten, and the object ends at the start when the return leg completes.
  auto* o = world.CreateObject("o");
  tweener.LocalMoveTo(*o, {5, 0, 0}, 1.f).SetEase(Ease::Linear);
  Frames(30);
  // Its write comes second in a frame. In frame 31 the out leg first puts x at 5 * 31/60 = 2.583
  // and the return leg starts from there; after 31 of its own 60 frames, 29/60 of that is left,
  // about 1.249.
  tweener.LocalMoveTo(*o, {0, 0, 0}, 1.f).SetEase(Ease::Linear);
  Frames(31);  // the out leg has ended
  // it started from where the out leg had put the object in that frame
  EXPECT_NEAR(o->transform().localPosition().x, (5 * 31.f / 60) * (1 - 31.f / 60), 1e-3f);
  Frames(30);
  EXPECT_EQ(o->transform().localPosition().x, 0);
}

TEST_F(Tweens, CallbacksMayChainKillAndCreateTweens) {
  auto* o = world.CreateObject("o");
  auto* other = world.CreateObject("other");
  o->transform().setLocalScale({1, 1, 1});
  bv::Tween victim = tweener.LocalMoveTo(*other, {9, 0, 0}, 5.f);
  bool back = false;
  // The pulse of a scale-up with a return leg made on completion.
  tweener.ScaleTo(*o, {2, 2, 1}, 0.2f).OnComplete([&] {
    victim.Kill();
    // A hundred tweens are added while the tweener is in the middle of its own step, so the step
    // has to cope with its set of tweens changing under it.
    for (int i = 0; i < 100; ++i) tweener.FloatTo(o, 0, 1, 0.1f, [](float) {});
    tweener.ScaleTo(*o, {1, 1, 1}, 0.2f).OnComplete([&] { back = true; });
  });
  Frames(12);  // the last frame of the first leg; the return leg starts next frame
  EXPECT_EQ(o->transform().localScale(), (Vector3{2, 2, 1}));
  EXPECT_FALSE(victim.IsAlive());
  Frames(14);
  EXPECT_TRUE(back);
  EXPECT_EQ(o->transform().localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(tweener.aliveCount(), 0u);
}

TEST_F(Tweens, FadePicksTheFirstFadeableOrTheOneGiven) {
  auto* both = world.CreateObject("both");
  auto* first = both->AddComponent<TweenTestSprite>();
  auto* second = both->AddComponent<TweenTestSprite>();
  tweener.FadeTo(*second, 0, 0.1f);
  Frames(10);
  EXPECT_EQ(first->a, 1);
  EXPECT_EQ(second->a, 0);
  tweener.FadeTo(*both, 0.5f, 0.1f);
  Frames(10);
  EXPECT_EQ(first->a, 0.5f);

  // Capturing starts here, so the one expected line belongs to the fade on an object without a
  // Fadeable. That call still returns a handle that takes setters, but the handle is dead and its
  // callback stays silent.
  bv::LogCapture capture(log);
  auto* plain = world.CreateObject("plain");
  bool called = false;
  bv::Tween none = tweener.FadeTo(*plain, 0, 0.1f).SetDelay(1).OnComplete([&] { called = true; });
  Frames(10);
  EXPECT_FALSE(none.IsAlive());
  EXPECT_FALSE(called);
  EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
