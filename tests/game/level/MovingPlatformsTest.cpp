// Path movement and platform switches. Steps are 1/64 s, one per frame, so waits and schedules
// land on exact step counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/PathMovement.h"
#include "game/level/PlatformsSwitch.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

constexpr double kStep = 1.0 / 64;

class MovingPlatformsTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    world().time().setFixedDeltaTime(static_cast<float>(kStep));
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime->Frame(kStep);
  }
  // A PathMovement on a bare object at `at`; its start runs in the first frame.
  PathMovement* Mover(std::vector<Vector3> path, Vector3 at = {10, 5, 0}) {
    SceneObject* o = world().CreateObject("Mover");
    o->transform().setPosition(at);
    world().BeginBatch();
    PathMovement* m = o->AddComponent<PathMovement>();
    m->Path = std::move(path);
    world().CommitBatch();
    return m;
  }
  // x of the object after each of n steps, offsets from `origin`, rounded to hundredths. A new
  // object starts after the fixed steps of its first frame, so that frame comes first.
  std::string Trace(PathMovement* m, int n, float origin = 10) {
    if (!m->started()) Steps(1);
    std::string out;
    for (int i = 0; i < n; ++i) {
      Steps(1);
      const float x = m->transform().position().x - origin;
      out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(std::lround(x * 100)) / 100.0).substr(0, 4);
    }
    return out;
  }
  // A collider whose object is the player character, for the trigger steps.
  Collider& Character() {
    if (!character_) {
      SceneObject* o = world().CreateObject("Character");
      o->transform().setPosition({-50, -50, 0});
      world().BeginBatch();
      o->AddComponent<PlayerMovement>();
      character_ = o->AddComponent<BoxCollider2D>();
      world().CommitBatch();
    }
    return *character_;
  }
  BoxCollider2D* character_ = nullptr;
};

struct Sequence {
  const char* label;
  bool loop;
  PathMovement::MovementDirection direction;
  const char* goals;  // the point reached at each step: point i sits at x = i
};

class PathSequenceTest : public MovingPlatformsTest, public ::testing::WithParamInterface<Sequence> {};

// Speed x dt of 1 or more lands on each goal in one step, so every step shows the next point.
TEST_P(PathSequenceTest, VisitsThePointsInOrder) {
  const Sequence& c = GetParam();
  PathMovement* m = Mover({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  m->LoopPath = c.loop;
  m->InitialMovementDirection = c.direction;
  m->MovementType = PathMovement::PossibleMovementType::EaseOut;
  m->Speed = 64;
  EXPECT_EQ(Trace(m, 8), c.goals);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathSequenceTest,
                         ::testing::Values(Sequence{"BackAndForth", false, PathMovement::MovementDirection::Ascending,
                                                    "0.00 1.00 2.00 1.00 0.00 1.00 2.00 1.00"},
                                           Sequence{"BackAndForthDescendingStillStartsUp", false,
                                                    PathMovement::MovementDirection::Descending,
                                                    "0.00 1.00 2.00 1.00 0.00 1.00 2.00 1.00"},
                                           Sequence{"LoopAscending", true, PathMovement::MovementDirection::Ascending,
                                                    "0.00 1.00 2.00 0.00 1.00 2.00 0.00 1.00"},
                                           Sequence{"LoopDescending", true, PathMovement::MovementDirection::Descending,
                                                    "0.00 2.00 1.00 0.00 2.00 1.00 0.00 2.00"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MovingPlatformsTest, ChangeDirectionTurnsTheCursorAtOnce) {
  PathMovement* m = Mover({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  m->MovementType = PathMovement::PossibleMovementType::EaseOut;
  m->Speed = 64;
  EXPECT_EQ(Trace(m, 2), "0.00 1.00");  // heading for point 2 now
  m->ChangeDirection();
  EXPECT_EQ(Trace(m, 4), "1.00 0.00 2.00 1.00");
}

TEST_F(MovingPlatformsTest, PointsAreOffsetsFromTheStartAndAOnePointPathHolds) {
  PathMovement* two = Mover({{0.5f, 1, 0}, {1.5f, 1, 0}});
  PathMovement* one = Mover({{3, -2, 0}}, {0, 0, 0});
  Steps(1);
  EXPECT_FLOAT_EQ(two->transform().position().x, 10.5f);
  EXPECT_FLOAT_EQ(two->transform().position().y, 6);
  Steps(100);
  EXPECT_FLOAT_EQ(one->transform().position().x, 3);
  EXPECT_FLOAT_EQ(one->transform().position().y, -2);
}

struct Waits {
  const char* label;
  std::vector<float> delays;
  const char* goals;
};

class PathDelayTest : public MovingPlatformsTest, public ::testing::WithParamInterface<Waits> {};

// A delay of n steps holds the object n - 1 steps after the arrival step; every visit waits.
TEST_P(PathDelayTest, WaitsAtEachVisitOfAPoint) {
  const Waits& c = GetParam();
  PathMovement* m = Mover({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  m->LoopPath = false;
  m->MovementType = PathMovement::PossibleMovementType::EaseOut;
  m->Speed = 64;
  m->Delays = c.delays;
  EXPECT_EQ(Trace(m, 9), c.goals);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathDelayTest,
    ::testing::Values(Waits{"None", {}, "0.00 1.00 2.00 1.00 0.00 1.00 2.00 1.00 0.00"},
                      // point 1 waits 3 steps each time it is reached, going out and coming back
                      Waits{"AtTheMiddleBothWays", {0, 3 / 64.f}, "0.00 1.00 1.00 1.00 2.00 1.00 1.00 1.00 0.00"},
                      // shorter than the path: point 2 has none
                      Waits{"ShorterThanThePath", {2 / 64.f}, "0.00 0.00 1.00 2.00 1.00 0.00 0.00 1.00 2.00"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MovingPlatformsTest, EaseOutCoversAFractionOfWhatIsLeftAndConstantSpeedAFixedStride) {
  PathMovement* ease = Mover({{0, 0, 0}, {1, 0, 0}});
  ease->MovementType = PathMovement::PossibleMovementType::EaseOut;
  ease->Speed = 16;  // a quarter of what is left per 1/64 s step
  PathMovement* constant = Mover({{0, 0, 0}, {1, 0, 0}}, {0, 0, 0});
  constant->Speed = 4;  // 1/16 per step
  Steps(3);             // start, the step that finds itself on point 0, one step towards point 1
  EXPECT_NEAR(ease->transform().position().x, 10.25f, 1e-5f);
  EXPECT_NEAR(constant->transform().position().x, 0.0625f, 1e-5f);
  Steps(1);
  EXPECT_NEAR(ease->transform().position().x, 10.4375f, 1e-5f);
  EXPECT_NEAR(constant->CurrentSpeed().x, 4, 1e-3f);
}

TEST_F(MovingPlatformsTest, AZeroMinimumDistanceIsNeverReachedSoTheObjectStaysAtPointZero) {
  PathMovement* m = Mover({{0, 0, 0}, {1, 0, 0}});
  m->MinDistanceToGoal = 0;
  Steps(50);
  EXPECT_FLOAT_EQ(m->transform().position().x, 10);
}

TEST_F(MovingPlatformsTest, MovesOnlyWhileTheCharacterTouchesAndAWaitFreezesWithIt) {
  PathMovement* m = Mover({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  m->OnlyMovesWhenPlayerIsColliding = true;
  m->Speed = 8;  // 1/8 per step
  m->Delays = {0, 4 / 64.f};
  Steps(10);
  EXPECT_FLOAT_EQ(m->transform().position().x, 10) << "nobody on it";
  m->OnTriggerEnter(Character());
  Steps(5);  // reaches point 0, then four strides of 1/8
  EXPECT_NEAR(m->transform().position().x, 10.5f, 1e-5f);
  m->OnTriggerExit(Character());
  Steps(10);
  EXPECT_NEAR(m->transform().position().x, 10.5f, 1e-5f) << "halts mid-way";
  EXPECT_NEAR(m->CurrentSpeed().x, 8, 1e-3f) << "the speed of its last moving step";
  m->OnTriggerEnter(Character());
  Steps(4);  // arrives at point 1: the wait starts
  EXPECT_NEAR(m->transform().position().x, 11, 1e-5f);
  Steps(1);
  m->OnTriggerExit(Character());
  Steps(20);
  m->OnTriggerEnter(Character());
  Steps(2);  // the rest of the wait, frozen while nobody stood on it
  EXPECT_NEAR(m->transform().position().x, 11, 1e-5f);
  Steps(1);
  EXPECT_NEAR(m->transform().position().x, 11.125f, 1e-5f);
}

TEST_F(MovingPlatformsTest, ADynamicBodyIsMadeKinematicSoThePathIsNotFoughtByGravity) {
  log.KeepHistory(true);
  SceneObject* o = world().CreateObject("Crate");
  o->transform().setPosition({0, 10, 0});
  world().BeginBatch();
  auto* body = o->AddComponent<Rigidbody2D>();
  o->AddComponent<BoxCollider2D>()->size = {1, 1};
  PathMovement* m = o->AddComponent<PathMovement>();
  m->Path = {{0, 0, 0}, {4, 0, 0}};
  m->Speed = 2;
  world().CommitBatch();
  Steps(64);
  EXPECT_EQ(body->GetBodyType(), BodyType::Kinematic);
  EXPECT_NEAR(o->transform().position().y, 10, 0.005f) << "one step of fall before its start, no more";
  // Start comes after the first frame's step; the second step finds it on point 0.
  EXPECT_NEAR(o->transform().position().x, 62 / 64.f * 2, 1e-3f);
  bool warned = false;
  for (const auto& line : log.History()) warned |= line.find("its body is dynamic") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(MovingPlatformsTest, FlipMirrorsTheScaleToFaceTheMotion) {
  PathMovement* m = Mover({{0, 0, 0}, {1, 0, 0}});
  m->_flip = true;
  m->LoopPath = false;
  m->Speed = 32;  // half a unit per step
  Steps(3);
  EXPECT_FLOAT_EQ(m->transform().localScale().x, -1) << "moving right";
  Steps(3);
  EXPECT_FLOAT_EQ(m->transform().localScale().x, 1) << "moving left";
}

TEST_F(MovingPlatformsTest, AnEmptyPathNeverMovesAndAPathEmptiedLaterStops) {
  PathMovement* none = Mover({});
  PathMovement* emptied = Mover({{0, 0, 0}, {5, 0, 0}}, {0, 0, 0});
  Steps(10);
  EXPECT_FLOAT_EQ(none->transform().position().x, 10);
  const float x = emptied->transform().position().x;
  emptied->Path.clear();
  Steps(10);
  EXPECT_FLOAT_EQ(emptied->transform().position().x, x);
  emptied->Path = {{1, 0, 0}};  // shorter than the index it had: the cursor stays inside
  Steps(60);
  EXPECT_NEAR(emptied->transform().position().x, 1, 1e-4f);
}

TEST_F(MovingPlatformsTest, PathStepsAllocateNothing) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  PathMovement* m = Mover({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  m->Delays = {1 / 64.f, 0, 2 / 64.f};
  m->_flip = true;
  Steps(10);
  test::AllocationCounter counter;
  Steps(200);
  EXPECT_EQ(counter.count(), 0u);
}

// Switch: n platforms, a = activeTime, d = deactiveTime, the touch at 0. Platform i shows at
// (i - 1)·a, platform j hides at n·a + (j - 1)·d, the switch is armed at n·a + n·d.
class SwitchTest : public MovingPlatformsTest {
 protected:
  PlatformsSwitch* Switch(int n, float a, float d) {
    SceneObject* o = world().CreateObject("Switch");
    world().BeginBatch();
    PlatformsSwitch* s = o->AddComponent<PlatformsSwitch>();
    s->activeTime = a;
    s->deactiveTime = d;
    for (int i = 0; i < n; ++i) {
      SceneObject* p = world().CreateObject("Platform" + std::to_string(i + 1));
      p->SetActive(false);
      platforms.push_back(p);
      s->platforms.push_back(p);
    }
    world().CommitBatch();
    Steps(1);
    return s;
  }
  std::string Shown() {
    std::string out;
    for (auto& p : platforms) out += !p ? '-' : p->activeSelf() ? '1' : '0';
    return out;
  }
  std::vector<Ref<SceneObject>> platforms;
};

TEST_F(SwitchTest, ShowsOneByOneThenHidesOneByOneThenArmsAgain) {
  const float a = 0.5f, d = 0.25f;  // 32 and 16 steps
  PlatformsSwitch* s = Switch(3, a, d);
  s->OnTriggerEnter(Character());
  struct At {
    double t;
    const char* shown;
    bool triggered;
  };
  // Sampled just after each moment (one step later) and just before the next.
  const At timeline[] = {{0, "100", true},
                         {a - kStep, "100", true},
                         {a + kStep, "110", true},
                         {2 * a + kStep, "111", true},
                         {3 * a - kStep, "111", true},
                         {3 * a + kStep, "011", true},
                         {3 * a + d + kStep, "001", true},
                         {3 * a + 2 * d + kStep, "000", true},
                         {3 * a + 3 * d - kStep, "000", true},
                         {3 * a + 3 * d + kStep, "000", false}};
  double now = 0;
  for (const At& at : timeline) {
    Steps(static_cast<int>(std::lround((at.t - now) / kStep)));
    now = at.t;
    EXPECT_EQ(Shown(), at.shown) << "at " << at.t;
    EXPECT_EQ(s->isTriggered, at.triggered) << "at " << at.t;
    if (at.t > 0 && at.t < 1) s->OnTriggerEnter(Character());  // touches during the cycle do nothing
  }
  s->OnTriggerEnter(Character());
  EXPECT_EQ(Shown(), "100") << "armed again";
}

TEST_F(SwitchTest, AnEmptyListArmsAtOnceAndADestroyedPlatformIsSkipped) {
  PlatformsSwitch* empty = Switch(0, 1, 1);
  empty->OnTriggerEnter(Character());
  EXPECT_FALSE(empty->isTriggered);

  platforms.clear();
  PlatformsSwitch* s = Switch(3, 0.25f, 0.25f);
  world().Destroy(platforms[1].get());
  Steps(1);
  s->OnTriggerEnter(Character());
  Steps(40);
  EXPECT_EQ(Shown(), "1-1");
  Steps(60);  // hidden from 0.75 s, armed at 1.5 s
  EXPECT_EQ(Shown(), "0-0");
  EXPECT_FALSE(s->isTriggered);
}

}  // namespace
}  // namespace bv
