#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "game/camera/CameraController.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FakeBindContext.h"

namespace bv {
namespace {

class CameraControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = world.CreateObject("Player");
    SceneObject* o = world.CreateObject("Main Camera");
    camera = o->AddComponent<Camera>();
    controller = o->AddComponent<CameraController>();
    controller->playerTarget = player;
    controller->finalOffset = {2, 1, 0};
    controller->minCamSize = 5;
    controller->maxCamSize = 7;
    controller->cameraSettings = {{0, 0, -10}, 5};
  }
  void Frames(int n, double seconds = 1.0 / 60) {
    for (int i = 0; i < n; ++i) world.Frame(seconds);
  }
  Vector3 cameraPosition() const { return camera->transform().position(); }

  Log log;
  World world{log};
  SceneObject* player = nullptr;
  Camera* camera = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, StartAppliesSceneSettingsAndFollowsWithOffsetAtFixedDepth) {
  controller->cameraSettings = {{-4, 3, -10}, 6};
  controller->minCamSize = 6;
  player->transform().setPosition({10, 0, 7});  // the character's depth must not leak in
  world.Frame(0);                               // start only: a zero-length frame does not move the camera
  EXPECT_TRUE(controller->isFollow);
  EXPECT_EQ(cameraPosition(), (Vector3{-4, 3, -10}));
  EXPECT_EQ(camera->orthographicSize, 6);

  float lastX = cameraPosition().x;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    ASSERT_EQ(cameraPosition().z, -10.f);
    ASSERT_GE(cameraPosition().x, lastX);
    ASSERT_LE(cameraPosition().x, 12.f);
    lastX = cameraPosition().x;
  }
  EXPECT_NEAR(cameraPosition().x, 12, 1e-3);
  EXPECT_NEAR(cameraPosition().y, 1, 1e-3);
  EXPECT_EQ(controller->cameraSettings.cameraPosition, cameraPosition());

  controller->finalOffset.z = 3;  // depth follows the offset, never the character
  Frames(180);
  EXPECT_NEAR(cameraPosition().z, -7, 1e-3);
}

TEST_F(CameraControllerTest, SizeStepsByFixedAmountPerFrameAndStopsOnTarget) {
  struct Case {
    float from, to;
    double frameSeconds;
    int framesToReach;
  };
  const Case cases[] = {
      {4.0f, 5.0f, 1.0 / 60, 20},  // up
      {6.0f, 5.0f, 1.0 / 60, 20},  // down
      {5.0f, 3.5f, 1.0 / 15, 30},  // frame length does not matter
      {5.03f, 5.0f, 1.0 / 60, 1},  // within one step: taken at once
      {4.96f, 5.0f, 1.0 / 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    controller->cameraSettings.cameraSize = c.from;
    controller->minCamSize = c.to;
    controller->Start();  // re-apply the starting size
    // 0.05 is not exact in binary, so the last whole step may already land within reach of the
    // target: allow the snap one frame early, never late.
    const float step = c.to > c.from ? 0.05f : -0.05f;
    int reachedAt = 0;
    for (int frame = 1; frame <= c.framesToReach + 2; ++frame) {
      const float before = camera->orthographicSize;
      Frames(1, c.frameSeconds);
      const float now = camera->orthographicSize;
      if (now == c.to) {
        ASSERT_LE(std::fabs(c.to - before), 0.05f + 1e-5f) << "frame " << frame;
        if (!reachedAt) reachedAt = frame;
      } else {
        ASSERT_EQ(reachedAt, 0) << "left the target at frame " << frame;
        ASSERT_NEAR(now - before, step, 1e-5f) << "frame " << frame;
      }
    }
    EXPECT_GE(reachedAt, std::max(1, c.framesToReach - 1));
    EXPECT_LE(reachedAt, c.framesToReach);
  }
}

TEST_F(CameraControllerTest, HeldCameraKeepsPositionSizeAndSmoothingState) {
  controller->cameraSettings.cameraSize = 3;
  player->transform().setPosition({20, 5, 0});
  Frames(10);
  controller->isFollow = false;
  const Vector3 heldAt = cameraPosition();
  const float heldSize = camera->orthographicSize;
  const Vector3 heldVelocity = controller->velocity;
  ASSERT_NE(heldVelocity, Vector3{});

  player->transform().setPosition({-30, 0, 0});
  Frames(60);
  EXPECT_EQ(cameraPosition(), heldAt);
  EXPECT_EQ(camera->orthographicSize, heldSize);
  EXPECT_EQ(controller->velocity, heldVelocity);

  controller->isFollow = true;
  Frames(1);
  EXPECT_NE(cameraPosition(), heldAt);
}

TEST_F(CameraControllerTest, AbsentOrDestroyedTargetLeavesCameraAlone) {
  world.Destroy(player);  // gone at the end of this frame
  Frames(1);
  const Vector3 at = cameraPosition();
  Frames(5);
  EXPECT_EQ(cameraPosition(), at);
  controller->playerTarget.reset();
  Frames(5);
  EXPECT_EQ(cameraPosition(), at);
}

TEST_F(CameraControllerTest, CameraAtTargetStaysAndFollowingAllocatesNothing) {
  player->transform().setPosition({-2, -1, 0});  // plus the offset: the origin
  world.Frame(0);
  Frames(30);
  EXPECT_EQ(cameraPosition(), (Vector3{0, 0, -10}));
  EXPECT_EQ(controller->velocity, Vector3{});

  if (!test::AllocationCounter::available()) return;
  player->transform().setPosition({40, 3, 0});
  test::AllocationCounter counter;
  Frames(60);
  EXPECT_EQ(counter.count(), 0u);
}

TEST_F(CameraControllerTest, RunningPlayerWidensTheView) {
  player->SetActive(false);  // only its flag is read; keep the controller itself from running
  auto* movement = player->AddComponent<PlayerMovement>();
  world.Frame(0);
  movement->zoomIn = true;
  Frames(40);
  EXPECT_EQ(camera->orthographicSize, 7);
  movement->zoomIn = false;
  Frames(40);
  EXPECT_EQ(camera->orthographicSize, 5);
}

using FakeBind = test::FakeBindContext;

TEST_F(CameraControllerTest, AFallingTargetIsFollowedDownOnlyToTheLowestHeight) {
  controller->minHeight = 3;
  player->transform().setPosition({0, 10, 0});
  Frames(120);
  EXPECT_NEAR(cameraPosition().y, 11, 0.05);
  player->transform().setPosition({0, -50, 0});  // a dead character falling through the world
  Frames(120);
  EXPECT_EQ(cameraPosition().y, 3.f);
  player->transform().setPosition({0, 10, 0});  // revived: it follows straight back up
  Frames(120);
  EXPECT_NEAR(cameraPosition().y, 11, 0.05);
}

TEST_F(CameraControllerTest, SettingsBindFromContentObject) {
  FakeBind ctx(world);
  const FieldInfo* field = CameraController::StaticType().FindField("cameraSettings");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(
      field->read(*controller, nlohmann::json::parse(R"({"cameraPosition": [1, 2, -10], "cameraSize": 4.5})"), ctx));
  EXPECT_EQ(controller->cameraSettings, (CameraSettings{{1, 2, -10}, 4.5f}));
  ASSERT_TRUE(field->read(*controller, nlohmann::json::parse(R"({"cameraSize": 3})"), ctx));
  EXPECT_EQ(controller->cameraSettings, (CameraSettings{{1, 2, -10}, 3}));
  EXPECT_TRUE(ctx.errors.empty());

  for (const char* bad : {R"([1, 2])", R"({"cameraSize": "big"})", R"({"size": 3})"}) {
    ctx.errors.clear();
    EXPECT_FALSE(field->read(*controller, nlohmann::json::parse(bad), ctx)) << bad;
    EXPECT_EQ(ctx.errors.size(), 1u) << bad;
  }
  EXPECT_EQ(controller->cameraSettings, (CameraSettings{{1, 2, -10}, 3}));  // untouched by bad input
  EXPECT_EQ(FieldCodec<CameraSettings>::Write(controller->cameraSettings),
            nlohmann::json::parse(R"({"cameraPosition": [1.0, 2.0, -10.0], "cameraSize": 3.0})"));
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

// The framing of our own: a view that stays on the last ground through hops, leads the way the
// character faces, keeps the feet and head inside screen bounds, and shakes without drifting.
class CameraFramingTest : public CameraControllerTest {
 protected:
  void SetUp() override {
    CameraControllerTest::SetUp();
    player->SetActive(false);  // only its flags are read; keep the controller itself from running
    movement = player->AddComponent<PlayerMovement>();
    controller->finalOffset = {0, 1, 0};
    controller->minCamSize = controller->maxCamSize = 5;
    world.Frame(0);
  }
  PlayerMovement* movement = nullptr;
};

TEST_F(CameraFramingTest, TheViewStaysOnTheLastGroundUntilTheCharacterLeavesTheDeadZone) {
  controller->verticalDeadZone = 4;
  movement->lastGroundPosition = {0, 2, 0};
  struct Case {
    float playerY;
    float cameraY;  // settled
  };
  const Case cases[] = {
      {2.0f, 3},   // standing: the ground plus the offset
      {3.2f, 3},   // a hop
      {5.9f, 3},   // a held jump, still inside the zone
      {8.0f, 5},   // higher than the zone: followed, the zone's height below
      {-1.0f, 0},  // dropped below its ground: followed at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerY);
    player->transform().setPosition({0, c.playerY, 0});
    Frames(600);
    EXPECT_NEAR(cameraPosition().y, c.cameraY, 1e-2);
  }
  movement->isDead = true;  // a dead character is followed wherever it goes
  player->transform().setPosition({0, 3.2f, 0});
  Frames(600);
  EXPECT_NEAR(cameraPosition().y, 4.2f, 1e-2);
}

TEST_F(CameraFramingTest, TheViewLeadsTheFacingWayAndSwingsAtItsOwnPace) {
  controller->lookAhead = 3;
  controller->lookAheadSpeed = 6;  // 6 units across takes a second
  Frames(600);
  EXPECT_NEAR(cameraPosition().x, 3, 1e-2);
  movement->direction = -1;
  Frames(30);
  EXPECT_GT(cameraPosition().x, -0.5f);  // half way through the swing: no jump across
  Frames(600);
  EXPECT_NEAR(cameraPosition().x, -3, 1e-2);
}

TEST_F(CameraFramingTest, ScreenBoundsHoldAtOnceWhateverTheSmoothing) {
  controller->feetLowest = 0.3f;   // feet at least 3 units above the bottom of a 10-unit view
  controller->headHighest = 0.9f;  // a 1.8 tall head no higher than 1 unit under the top
  controller->dampTime = 5;        // a slow camera: the bounds must not wait for it
  // Far below, the feet bound pulls the view down with the character; far above, the head bound
  // pulls it up; both in the very first frame.
  for (float playerY : {-20.f, 20.f, 0.f}) {
    player->transform().setPosition({0, playerY, 0});
    Frames(1);
    const float bottom = cameraPosition().y - 5;
    EXPECT_GE(playerY - bottom, 3 - 1e-3) << playerY;
    EXPECT_LE(playerY + 1.8f - bottom, 9 + 1e-3) << playerY;
  }
}

// Looking down into a drop: the view lowers to show the ground the probes find below, and it
// follows that ground as it goes, comes back, moves or changes layer while the character stands
// still, that is while the probes ask the very same rays frame after frame.
TEST_F(CameraFramingTest, TheViewLowersIntoADropAndSeesEveryChangeOfTheGroundThere) {
  PhysicsWorld physics(world);
  world.AddSystem(&physics);
  const int ground = world.layers().NameToLayer("Ground");
  auto box = [&](const char* name, Vector2 center, Vector2 size) {
    SceneObject* o = world.CreateObject(name);
    o->setLayer(ground);
    o->transform().setPosition(Vector3(center));
    world.BeginBatch();
    auto* collider = o->AddComponent<BoxCollider2D>();
    collider->size = size;
    world.CommitBatch();
    return collider;
  };
  box("ledge", {0, -0.5f}, {4, 1});                       // top at 0, up to x = 2
  BoxCollider2D* pit = box("pit", {11, -6.5f}, {18, 1});  // top at -6, from x = 2
  controller->groundProbe = 6;                            // rays at x = 3 and 6
  controller->groundProbeDepth = 10;
  controller->groundMask = LayerMask{1u << ground};
  // The view's centre: the ground plus the offset (1), or the lowest ground seen less the margin
  // (0.3) plus half the view (5) when that is lower.
  struct Case {
    const char* change;
    std::function<void()> apply;
    float cameraY;
  };
  const Case cases[] = {
      {"the pit's floor", [] {}, -1.3f},
      {"gone", [&] { pit->setEnabled(false); }, -5.3f},  // nothing within reach: its depth
      {"back", [&] { pit->setEnabled(true); }, -1.3f},
      {"raised",
       [&] {
         pit->transform().setPosition({11, -4.5f, 0});
       },
       0.7f},
      {"on another layer", [&] { pit->object().setLayer(0); }, -5.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    Frames(600);
    EXPECT_NEAR(cameraPosition().y, c.cameraY, 1e-2);
  }
  world.RemoveSystem(&physics);
}

TEST_F(CameraFramingTest, AShakeWobblesAndLeavesTheCameraWhereItWouldBe) {
  Frames(600);
  const Vector3 steady = cameraPosition();
  controller->Shake(0.3f, 0.4f);
  float furthest = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    furthest = std::max(furthest, (cameraPosition() - steady).Length());
  }
  EXPECT_GT(furthest, 0.05f);
  EXPECT_LE(furthest, 0.3f * 1.3f);
  Frames(10);
  EXPECT_EQ(cameraPosition(), steady);

  controller->isFollow = false;  // held: a shake still ends exactly where the camera was held
  controller->Shake(0.3f, 0.2f);
  Frames(30);
  EXPECT_EQ(cameraPosition(), steady);
}

}  // namespace
}  // namespace bv
