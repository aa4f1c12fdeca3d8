// The shipped Arena loaded into a headless runtime: it sounds, it draws the player where the
// camera says, and the animation driver ignores a bar step it was not asked for.
#include <gtest/gtest.h>

#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/Renderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class ArenaSceneTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    LoadScene("Arena");
    player = world().FindComponent<PlayerMovement>();
    ASSERT_NE(player, nullptr);
  }
  PlayerMovement* player = nullptr;
};

TEST_F(ArenaSceneTest, JumpsAndFootstepsAreHeardThroughTheSilentDevice) {
  auto* device = dynamic_cast<SilentAudioDevice*>(&runtime->audio().device());
  ASSERT_NE(device, nullptr);
  Press(Key::Right);
  Seconds(0.5);
  Press(Key::Space);
  Frames(2);
  Release(Key::Space);
  Seconds(1);
  Release(Key::Right);
  int jumps = 0, steps = 0, music = 0;
  for (const auto& play : device->plays()) {
    const std::string& file = device->ClipFile(play.clip);
    jumps += file.ends_with("jump.wav");
    steps += file.ends_with("footstep.wav");
    music += file.ends_with("music_game.ogg") && play.loop;
  }
  EXPECT_EQ(jumps, 1);
  EXPECT_GE(steps, 2);
  EXPECT_EQ(music, 1);
}

TEST_F(ArenaSceneTest, ScreenshotShowsThePlayerWhereTheCameraSays) {
  auto backend = OffscreenBackend::Create(1280, 720);
  ASSERT_TRUE(backend);
  runtime->renderer().setBackend(backend.get());
  Seconds(1);
  PixelBuffer pixels;
  ASSERT_TRUE(backend->ReadPixels(pixels));
  Camera* camera = Camera::main(world());
  ASSERT_NE(camera, nullptr);
  // The torso, a little above the hips: the shirt, not the sky behind it.
  Vector3 torso = player->transform().position() + Vector3{0, 1.0f, 0};
  Vector3 onScreen = camera->WorldToScreenPoint(torso);
  Rgba8 at = pixels.At(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y));
  Rgba8 sky = pixels.At(static_cast<int>(onScreen.x), 20);
  EXPECT_FALSE(at.r == sky.r && at.g == sky.g && at.b == sky.b);
  EXPECT_GT(at.b, at.r);  // the default outfit's blue shirt
  runtime->renderer().setBackend(nullptr);
}

TEST_F(ArenaSceneTest, NextRailingStepWithNeitherSideDoesNothing) {
  ASSERT_TRUE(player->animations);
  const Vector3 before = player->transform().position();
  player->barMovingFromLeft = player->barMovingFromRight = false;
  player->animations->NextRailingStep();
  Frames(5);
  EXPECT_FALSE(player->isMonkeybarTravelling);
  EXPECT_NEAR(player->transform().position().x, before.x, 1e-4f);
}

}  // namespace
}  // namespace bv
