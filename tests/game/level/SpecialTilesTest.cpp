// The bounce pad, explosive crate, sand block, goo and arrow launcher as their shipped prefabs,
// with the real player character and physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/level/ArrowsTile.h"
#include "game/level/ExplosiveTile.h"
#include "game/level/PushBackArrow.h"
#include "game/level/SandTile.h"
#include "game/level/SlowTile.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class SpecialTilesTest : public test::RuntimeFixture {
 protected:
  void Place(float x, float y) {
    player = Spawn("prefabs/Player.json", {x, y, 0})->GetComponent<PlayerMovement>();
    ASSERT_NE(player, nullptr);
    input = player->GetComponent<PlayerInput>();
    body = player->GetComponent<Rigidbody2D>();
  }
  Vector3 Pos() const { return player->transform().position(); }
  int Arrows() {
    int n = 0;
    for (SceneObject* o : world().roots())
      if (!o->destroyed() && o->GetComponent<PushBackArrow>()) ++n;
    return n;
  }
  PlayerMovement* player = nullptr;
  PlayerInput* input = nullptr;
  Rigidbody2D* body = nullptr;
};

TEST_F(SpecialTilesTest, ABounceRisesAsHighFromAFastFallAsFromASlowOne) {
  float rises[2] = {};
  const float drops[2] = {0.3f, 6};
  for (int k = 0; k < 2; ++k) {
    TearDown();
    SetUp();
    Ground(-10, 10, -2, 0);
    Spawn("prefabs/BouncePad.json", {0, 0, 0});
    Place(0, 0.6f + drops[k]);
    float lowest = 1e9f, peak = -1e9f;
    bool rising = false;
    for (int i = 0; i < 200; ++i) {
      Frames(1);
      if (!rising) {
        lowest = std::min(lowest, Pos().y);
        rising = body->velocity().y > 0;
      } else if (body->velocity().y > 0) {
        peak = std::max(peak, Pos().y);
      } else {
        break;
      }
    }
    ASSERT_TRUE(rising) << "no bounce from a drop of " << drops[k];
    rises[k] = peak - lowest;
  }
  // The pad's 3.2 jumps' worth from rest: v = 20.2 under gravity 29.4 rises about 6.9 units.
  EXPECT_GT(rises[0], 6.5f);
  EXPECT_NEAR(rises[1], rises[0], 0.05f);
}

TEST_F(SpecialTilesTest, TheCrateKillsOnceBlowingTowardsWhereTheCharacterStartedAndIsGoneASecondLater) {
  Ground(-10, 20, -2, 0);
  Place(0, 0.02f);  // centre recorded here at start: about (0, 0.9)
  Frames(5);
  SceneObject* crate = Spawn("prefabs/ExplosiveTile.json", {8, 0, 0});
  ExplosiveTile* tile = crate->GetComponent<ExplosiveTile>();
  body->setPosition({8.2f, 1.0f});  // lands on the crate from the right of its centre
  Frames(20);
  ASSERT_TRUE(player->isDead);
  EXPECT_TRUE(tile->isTriggered);
  EXPECT_FALSE(tile->tileSprite->activeSelf());
  EXPECT_TRUE(tile->explosion->activeSelf());
  // Dead, the body flies free: its sideways speed is the blow's, pointing back to x = 0.
  const Vector3 d = (player->centerPoint - Vector3{8, 0, 0}).Normalized();
  EXPECT_NEAR(body->velocity().x, d.x * tile->explosionForceMultiplier, 0.05f);
  EXPECT_LT(body->velocity().x, 0);

  // Brought back onto it at once: the spent crate does nothing more.
  player->Revive();
  body->setPosition({8, 1.0f});
  Frames(10);
  EXPECT_FALSE(player->isDead);
  Seconds(1);
  EXPECT_FALSE(crate->activeSelf());
}

TEST_F(SpecialTilesTest, TheSandBlockGivesWayAndComesBackForTheNextContact) {
  Ground(-10, -0.5f, -2, 0);
  Ground(0.5f, 10, -2, 0);
  SceneObject* sand = Spawn("prefabs/SandTile.json", {0, -1, 0});
  SandTile* tile = sand->GetComponent<SandTile>();
  Collider* solid = sand->GetComponent<Collider>();
  Place(0, 0.1f);
  Frames(10);
  EXPECT_TRUE(tile->isSliding);
  EXPECT_GT(Pos().y, -0.05f) << "it holds for a moment";
  Seconds(0.8);
  EXPECT_FALSE(solid->enabled());
  EXPECT_LT(Pos().y, -1.2f) << "the character fell through";
  body->setPosition({5, 0.02f});  // caught before the fall kills it
  Seconds(2.4);
  EXPECT_FALSE(tile->isSliding);
  EXPECT_TRUE(solid->enabled());
  body->setPosition({0, 0.1f});
  Frames(10);
  EXPECT_TRUE(tile->isSliding) << "restored, it slides again";
}

TEST_F(SpecialTilesTest, GooSlowsTheRunAndLeavingGivesTheSpeedBackEvenAcrossTwoPoolsSideBySide) {
  Ground(-10, 30, -2, 0);
  Spawn("prefabs/SlowTile.json", {5, 0, 0});  // 3 to 7
  Spawn("prefabs/SlowTile.json", {9, 0, 0});  // 7 to 11, touching the first
  Place(0, 0.02f);
  Frames(10);
  const float speed = player->speed;
  input->horizontal = 1;
  float slowest = speed;
  Animator* figure = player->animations->anim.get();
  ASSERT_NE(figure, nullptr);
  while (Pos().x < 14 && world().time().time() < 20) {
    Frames(1);
    if (Pos().x > 4 && Pos().x < 10) {
      slowest = std::min(slowest, player->speed);
      EXPECT_NEAR(player->speed, speed * 0.4f, 1e-4f) << "at x " << Pos().x;
      EXPECT_NEAR(figure->speed, 0.4f, 1e-4f) << "the figure wades, at x " << Pos().x;
    }
  }
  EXPECT_FLOAT_EQ(figure->speed, 1);
  EXPECT_NEAR(slowest, speed * 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(player->speed, speed);
}

TEST_F(SpecialTilesTest, TheLauncherFiresFirstAtThreeSecondsThenEveryIntervalAndArrowsFlyThroughWalls) {
  Ground(-30, 30, -2, 0);
  Ground(4, 5, 0, 3);  // a wall between the launcher and the left
  SceneObject* launcher = Spawn("prefabs/ArrowLauncher.json", {10, 0, 0});
  launcher->GetComponent<ArrowsTile>()->timeForNextArrow = 0.5f;
  Seconds(2.95);
  EXPECT_EQ(Arrows(), 0);
  Seconds(0.1);
  EXPECT_EQ(Arrows(), 1);
  Seconds(0.5);
  EXPECT_EQ(Arrows(), 2);
  // Three seconds of 0.2 units a step at 50 steps a second: well past the wall, then gone.
  Seconds(2.3);
  float leftmost = 1e9f;
  for (SceneObject* o : world().roots())
    if (o->GetComponent<PushBackArrow>()) leftmost = std::min(leftmost, o->transform().position().x);
  EXPECT_LT(leftmost, 0);
  EXPECT_EQ(Arrows(), 6) << "every arrow lives 3 s: floor(3 / 0.5) + 1 at most, 6 here";
}

TEST_F(SpecialTilesTest, ALaunchPointTurnedHalfAboutTheVerticalShootsRight) {
  SceneObject* launcher = Spawn("prefabs/ArrowLauncherRight.json", {0, 0, 0});
  launcher->GetComponent<ArrowsTile>()->GenerateArrow();
  PushBackArrow* arrow = nullptr;
  for (SceneObject* o : world().roots())
    if (auto* a = o->GetComponent<PushBackArrow>()) arrow = a;
  ASSERT_NE(arrow, nullptr);
  EXPECT_NEAR(arrow->moveDirection.x, 1, 1e-5f);
  EXPECT_GT(arrow->transform().position().x, 0) << "from the muzzle on the right";
}

// Stride per step: the same second covers twice the ground at twice the step rate.
TEST_F(SpecialTilesTest, ArrowTravelPerSecondFollowsTheStepRate) {
  for (float step : {0.02f, 0.01f}) {
    world().time().setFixedDeltaTime(step);
    SceneObject* o = Spawn("prefabs/Arrow.json", {0, 5, 0});
    PushBackArrow* arrow = o->GetComponent<PushBackArrow>();
    arrow->moveDirection = {1, 0, 0};
    arrow->moveSpeed = 0.1f;
    Frames(1);
    const float x0 = o->transform().position().x;
    Seconds(1);
    EXPECT_NEAR(o->transform().position().x - x0, 0.1f / step, 0.25f) << "step " << step;
    world().Destroy(o);
    Frames(1);
  }
}

struct ArrowHit {
  const char* label;
  double hitAt;       // when the character steps into the arrow; < 0: never
  double gone;        // the arrow is removed by then
  double stillThere;  // and is still there at this age
};

class ArrowLifetimeTest : public SpecialTilesTest, public ::testing::WithParamInterface<ArrowHit> {};

TEST_P(ArrowLifetimeTest, OnePushPerArrowAndRemovalByTheFirstScheduledTime) {
  const ArrowHit& c = GetParam();
  Ground(-30, 30, -2, 0);
  Place(-10, 0.02f);
  Frames(10);
  Ref<SceneObject> o = Spawn("prefabs/Arrow.json", {0, 0.9f, 0});
  PushBackArrow* arrow = o->GetComponent<PushBackArrow>();
  arrow->moveDirection = {-1, 0, 0};
  arrow->moveSpeed = 0;  // it waits where it is: the character overlaps it for as long as it lasts
  arrow->pushBackForce = 100;
  const double born = world().time().time();
  float x0 = 0;
  auto age = [&] { return world().time().time() - born; };
  while (age() < 4) {
    if (c.hitAt >= 0 && age() >= c.hitAt && age() < c.hitAt + 0.02) {
      body->setPosition({0, 0.02f});
      x0 = 0;
    }
    Frames(1);
    if (std::fabs(age() - c.stillThere) < 0.01) {
      EXPECT_TRUE(o) << "age " << age();
    }
    if (std::fabs(age() - c.gone) < 0.01) {
      EXPECT_FALSE(o) << "age " << age();
    }
  }
  if (c.hitAt >= 0) {
    // One push of 100 for one 0.02 s step moves the standing character 100 * 0.02^2 = 0.04.
    EXPECT_NEAR(Pos().x - x0, -0.04f, 0.015f);
  }
}

INSTANTIATE_TEST_SUITE_P(Arrows, ArrowLifetimeTest,
                         ::testing::Values(ArrowHit{"Missed", -1, 3.05, 2.95},
                                           ArrowHit{"HitAtTwoAndAHalf", 2.5, 3.05, 2.95},
                                           ArrowHit{"HitAtOne", 1.0, 2.15, 2.05}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SpecialTilesTest, TileAndArrowStepsAllocateNothing) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  Ground(-30, 30, -2, 0);
  Spawn("prefabs/SlowTile.json", {0, 0, 0});
  Place(0, 0.02f);
  SceneObject* o = Spawn("prefabs/Arrow.json", {20, 5, 0});
  o->GetComponent<PushBackArrow>()->moveDirection = {-1, 0, 0};
  o->GetComponent<PushBackArrow>()->moveSpeed = 0.01f;
  input->horizontal = 0.5f;
  Frames(30);
  test::AllocationCounter counter;
  Frames(60);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace bv
