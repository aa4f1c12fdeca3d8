// Climb areas and monkey bars on the real player prefab.
#include <gtest/gtest.h>

#include "game/player/ClimbTriggerStart.h"
#include "game/player/MonkeyBarTriggerStart.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class TraversalTest : public test::RuntimeFixture {
 protected:
  void Place(float x, float y) {
    player = Spawn("prefabs/Player.json", {x, y, 0})->GetComponent<PlayerMovement>();
    body = player->GetComponent<Rigidbody2D>();
    input = player->GetComponent<PlayerInput>();
    Frames(10);
  }
  BoxCollider2D* Area(const char* name, Vector2 center, Vector2 size) {
    SceneObject* o = world().CreateObject(name);
    o->transform().setPosition(Vector3(center));
    world().BeginBatch();
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = true;
    world().CommitBatch();
    return box;
  }
  SceneObject* Marker(Vector3 at) {
    SceneObject* m = world().CreateObject("marker");
    m->transform().setPosition(at);
    return m;
  }
  Vector3 Pos() const { return player->transform().position(); }
  PlayerMovement* player = nullptr;
  Rigidbody2D* body = nullptr;
  PlayerInput* input = nullptr;
};

TEST_F(TraversalTest, ClimbAreaSlidesUpHopsPushesAndRearmsAfterTheSlide) {
  Ground(-20, 20, -2, 0);
  Ground(3, 8, 0, 4);  // the ledge to get onto
  Place(0, 0.02f);
  BoxCollider2D* area = Area("climb", {2, 1}, {1, 2});
  auto* climb = area->object().AddComponent<ClimbTriggerStart>();
  climb->endTransform = Marker({2, 4, 0});
  LogCapture capture(log);
  input->horizontal = 1;  // held all along: once control returns it carries the character on
  for (int i = 0; i < 120 && !player->isClimbingUp; ++i) Frames(1);
  ASSERT_TRUE(player->isClimbingUp);
  EXPECT_TRUE(player->stopUpdates);
  EXPECT_EQ(body->GetBodyType(), BodyType::Static);
  EXPECT_FALSE(area->enabled());
  EXPECT_EQ(capture.Count("ClimbStart >> TriggerIn"), 1);
  const float x = Pos().x;

  // Slide to the area's end height less the character's height; x kept, depth 0.
  for (int i = 0; i < 300 && player->isClimbingUp; ++i) Frames(1);
  ASSERT_TRUE(player->isHanging);
  EXPECT_NEAR(Pos().x, x, 1e-4f);
  EXPECT_NEAR(Pos().y, 4 - 1.8f, 0.02f);
  Seconds(0.85);  // hop at 0.4 s, push and re-arm at 0.8 s
  EXPECT_EQ(capture.Count("Right Force"), 1);
  EXPECT_TRUE(area->enabled());
  Seconds(0.3);  // ResetUpdates 1 s after the slide
  EXPECT_FALSE(player->stopUpdates);
  EXPECT_FALSE(player->isHanging);
  bool landedOnTop = false;
  for (int i = 0; i < 90 && !landedOnTop; ++i) {
    Frames(1);
    landedOnTop = player->isOnGround && Pos().y > 3.9f;
  }
  EXPECT_TRUE(landedOnTop);
}

TEST_F(TraversalTest, ClimbEndAtTheCharactersOwnHeightHangsAtOnce) {
  Ground(-20, 20, -2, 0);
  Place(0, 0.02f);
  player->StartClimbingUp(Pos(), nullptr);
  Seconds(0.15);  // the 0.1 s wait, then a slide of 0 s
  EXPECT_FALSE(player->isClimbingUp);
  EXPECT_TRUE(player->isHanging);
}

class MonkeyBarTest : public TraversalTest {
 protected:
  // A bar from x = 0 to 6 with its area at the hand height of a character standing on the ground.
  MonkeyBarTriggerStart* Bar(int points) {
    BoxCollider2D* area = Area("bar", {3, 1.9f}, {6.5f, 1.2f});
    auto* bar = area->object().AddComponent<MonkeyBarTriggerStart>();
    for (int i = 0; i < points; ++i) {
      bar->positionsFromLeft.push_back(Marker({0.5f + 5.f * i / std::max(1, points - 1), 2.5f, 0}));
      bar->positionsFromRight.push_back(Marker({5.5f - 5.f * i / std::max(1, points - 1), 2.5f, 0}));
    }
    Frames(2);  // the bar's start takes the points' positions
    return bar;
  }
};

TEST_F(MonkeyBarTest, RunFromTheLeftApproachesSwingsThroughEveryPointAndLetsGo) {
  Ground(-20, 20, -2, 0);
  Place(-0.2f, 0.02f);
  LogCapture capture(log);
  MonkeyBarTriggerStart* bar = Bar(3);
  Frames(2);
  ASSERT_EQ(capture.Count("MonkeyBarStart >> TriggerIn"), 1);
  EXPECT_TRUE(player->barMovingFromLeft);
  EXPECT_FALSE(bar->trigger->enabled());
  Seconds(1.05);  // approach: to point 0 in 0.8 s, then the first swing is asked for at 1 s
  EXPECT_TRUE(player->isMonkeybarTravelling);
  EXPECT_EQ(bar->count, 1);
  const float height = Pos().y;
  // Each swing animation asks for the next point when it ends.
  std::vector<float> reached;
  for (int i = 0; i < 200 && capture.Count("Stop Monkey Bar Called") == 0; ++i) {
    const int before = bar->count;
    Frames(1);
    if (bar->count != before) reached.push_back(Pos().x);
    EXPECT_NEAR(Pos().y, height, 1e-3f);  // the points' own heights do not matter
  }
  ASSERT_EQ(capture.Count("Stop Monkey Bar Called"), 1);
  ASSERT_EQ(reached.size(), 2u);  // at point 1 when point 2 is asked for, at point 2 when the run ends
  EXPECT_NEAR(reached[0], 3, 1e-3f);
  EXPECT_NEAR(reached[1], 5.5f, 1e-3f);
  EXPECT_EQ(bar->count, 0);
  EXPECT_EQ(player->direction, 1);
  Seconds(0.35);
  EXPECT_FALSE(player->stopUpdates);  // ResetUpdates at 0.3 s
  EXPECT_FALSE(bar->trigger->enabled());
  // The area is armed again when the release ends, about 1.2 s after the run.
  int frames = 0;
  while (!bar->trigger->enabled() && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(0.35 + frames / 60.0, 1.2, 0.08);  // 0.2 s, a frame, 1 s, frame steps
  EXPECT_FALSE(player->isMonkeybarTravelling);
}

TEST_F(MonkeyBarTest, SwingsRunInRealTimeWhilePausedAndASinglePointEndsAfterTheApproach) {
  Ground(-20, 20, -2, 0);
  Place(6.2f, 0.02f);  // right of the bar: the run from the right
  MonkeyBarTriggerStart* bar = Bar(2);
  Frames(2);
  EXPECT_TRUE(player->barMovingFromRight);
  Seconds(1.05);
  ASSERT_EQ(bar->count, 1);
  world().time().setTimeScale(0);
  Seconds(0.6);  // the swing tween ignores the pause; the swing animation waits for the game clock
  EXPECT_NEAR(Pos().x, 0.5f, 1e-3f);
  EXPECT_EQ(player->direction, -1);
  EXPECT_EQ(bar->count, 1);
  world().time().setTimeScale(1);
  Seconds(2);
  EXPECT_FALSE(player->isMonkeybarTravelling);

  // One point: the run ends right after the approach.
  world().DestroyImmediate(&bar->object());
  world().DestroyImmediate(&player->object());
  Place(-0.2f, 0.02f);
  LogCapture capture(log);
  MonkeyBarTriggerStart* single = Bar(1);
  Seconds(1.2);
  EXPECT_EQ(capture.Count("Stop Monkey Bar Called"), 1);
  EXPECT_EQ(single->count, 0);
}

TEST_F(MonkeyBarTest, EnteringExactlyAtTheBarsXStartsNothing) {
  Ground(-20, 20, -2, 0);
  Place(3, 0.02f);
  MonkeyBarTriggerStart* bar = Bar(2);
  Frames(10);
  EXPECT_TRUE(bar->trigger->enabled());
  EXPECT_FALSE(player->barMovingFromLeft || player->barMovingFromRight);
}

}  // namespace
}  // namespace bv
