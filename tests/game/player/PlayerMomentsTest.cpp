// The death and end-portal moments play from the character's flags alone, fade away completely,
// and never move the character's body.
#include <gtest/gtest.h>

#include "game/camera/CameraController.h"
#include "game/level/PortalEnd.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerMoments.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {
namespace {

class PlayerMomentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* player = world.CreateObject("Player");
    player->SetActive(false);  // only its flags are read; keep the controller itself from running
    movement = player->AddComponent<PlayerMovement>();
    movement->deadUpdate = true;
    visual = world.CreateObject("Visual", player);
    visual->AddComponent<PlayerAnimations>();
    part = world.CreateObject("Torso", visual)->AddComponent<SpriteRenderer>();

    SceneObject* cameraObject = world.CreateObject("Camera");
    cameraObject->AddComponent<Camera>();
    camera = cameraObject->AddComponent<CameraController>();
    flash = world.CreateObject("Flash", cameraObject)->AddComponent<SpriteRenderer>();
    SceneObject* portal = world.CreateObject("Portal");
    portal->AddComponent<PortalEnd>();
    portal->transform().setPosition({6, 0, 0});

    moments = world.CreateObject("Moments")->AddComponent<PlayerMoments>();
    moments->player = movement;
    moments->cameraController = camera;
    moments->flash = flash;
    world.Frame(0);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60);
  }

  Log log;
  World world{log};
  PlayerMovement* movement = nullptr;
  SceneObject* visual = nullptr;
  SpriteRenderer* part = nullptr;
  SpriteRenderer* flash = nullptr;
  CameraController* camera = nullptr;
  PlayerMoments* moments = nullptr;
};

TEST_F(PlayerMomentsTest, DeathFlashesBlushesAndShakesThenEverythingIsBackAsItWas) {
  EXPECT_FALSE(flash->enabled());  // hidden between flashes: it costs nothing to draw
  const Vector3 held = camera->transform().position();
  movement->isDead = true;
  Frames(1);
  EXPECT_TRUE(flash->enabled());
  EXPECT_GT(flash->color.a, 0.4f);
  EXPECT_LT(part->color.g, 0.5f);  // red
  EXPECT_EQ(part->color.r, 1.f);
  Frames(3);
  EXPECT_NE(camera->transform().position(), held);

  Frames(60);
  EXPECT_FALSE(flash->enabled());
  EXPECT_EQ(part->color, Color::White());
  EXPECT_EQ(camera->transform().position(), held);
  Frames(60);  // staying dead does not replay it
  EXPECT_FALSE(flash->enabled());
}

TEST_F(PlayerMomentsTest, ThePortalDrawsTheFigureInWhileTheBodyStaysPut) {
  movement->deadUpdate = false;  // what the end portal does on contact
  Frames(5);
  EXPECT_LT(visual->transform().localScale().x, 1.f);
  EXPECT_GT(part->color.a, 0.9f);  // still seen going in
  Frames(60);
  EXPECT_LT(visual->transform().localScale().x, 0.15f);
  EXPECT_EQ(part->color.a, 0.f);
  const Vector3 at = visual->transform().position();
  EXPECT_NEAR(at.x, 6, 1e-4);
  EXPECT_NEAR(at.y, moments->portalHeight, 1e-4);
  EXPECT_EQ(movement->transform().position(), (Vector3{}));
  EXPECT_FALSE(flash->enabled());  // no death moment on the way
}

}  // namespace
}  // namespace bv
