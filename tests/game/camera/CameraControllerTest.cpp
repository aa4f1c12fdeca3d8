#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/camera/CameraController.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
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
