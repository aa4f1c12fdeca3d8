/*
 * Exercises the three ways PlayerInput's state changes: operations called directly, the poll in
 * each frame, and the merge of on-screen controls. All of them write the same horizontal value and
 * the same two jump flags, which carry over from frame to frame. Direction operations overwrite
 * horizontal, while the poll and the merge add to it, and only the frame update clamps the sum.
 * Each result therefore depends on what the calls before it left behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/PlayerInput.h"
#include "game/player/Thumbstick.h"
#include "game/player/TouchButton.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace bv {
// Lets a test run the touch merge alone, without a frame whose clamp would hide the sum the merge
// leaves.
struct PlayerInputTestAccess {
  static void TouchMerge(PlayerInput& p) { p.ProcessTouchInputs(); }
};
}  // namespace bv

namespace {

using bv::Key;

struct PlayerInputFixture : ::testing::Test {
  bv::Log log;
  bv::Input input;  // systems outlive the world that calls them
  bv::World world{log};
  bv::PlayerInput* player = nullptr;

  void SetUp() override {
    world.AddSystem(&input);
    player = world.CreateObject("player")->AddComponent<bv::PlayerInput>();
  }
  void Frame() { world.Frame(1.0 / 60); }
  // A stick deflection that GetAxis reports as v (the input's dead zone rescales it).
  void Stick(float v) {
    // Inverts the rescaling (raw - zone) / (1 - zone). With a zone of 0.2, for example, a wanted
    // 0.3 needs a raw 0.44. The sign is put back last, and zero is kept apart because the formula
    // would turn it into the zone's edge.
    float raw =
        v == 0 ? 0 : std::copysign(std::fabs(v) * (1 - bv::Input::kStickDeadZone) + bv::Input::kStickDeadZone, v);
    input.FeedGamepadAxis(bv::GamepadAxis::LeftX, raw);
  }
};

TEST_F(PlayerInputFixture, OperationsWriteTheirLinesAndValues) {
  bv::LogCapture capture(log);
  Frame();
  player->OnRightPressed();
  EXPECT_EQ(player->horizontal, 1);
  player->OnLeftPressed();
  EXPECT_EQ(player->horizontal, -1);
  player->NoDirection();
  EXPECT_EQ(player->horizontal, 0);
  player->OnJumpDown();
  EXPECT_TRUE(player->jumpHeld && player->jumpPressed);
  player->OnJumpUp();
  EXPECT_FALSE(player->jumpHeld || player->jumpPressed);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Right pressed", "Left pressed", "No Direction", "Jump pressed",
                                                       "Jump Unpressed"}));
  // Operations and fields are looked up here by their registered names, so a rename on one side
  // alone fails the test.
  for (const char* op : {"OnRightPressed", "OnLeftPressed", "NoDirection", "OnJumpDown", "OnJumpUp"})
    EXPECT_TRUE(bv::PlayerInput::StaticType().FindOperation(op)) << op;
  for (const char* f : {"testTouchControlsInEditor", "thumbstick", "jumpButton"})
    EXPECT_TRUE(bv::PlayerInput::StaticType().FindField(f)) << f;
}

TEST_F(PlayerInputFixture, PolledAxisAddsUpAndIsClamped) {
  Frame();
  player->OnRightPressed();
  Stick(-0.4f);
  Frame();
  EXPECT_NEAR(player->horizontal, 0.6f, 1e-5);

  // Overwrites the 0.6 left by the last frame, so the next poll makes 1 + 0.3 and is cut to 1.
  player->OnRightPressed();
  Stick(0.3f);
  Frame();
  EXPECT_EQ(player->horizontal, 1);

  // No decay: a held value keeps adding, and letting go leaves what was reached.
  player->NoDirection();
  // The fourth frame would reach 1.2 and is clamped; from there on the value stays at 1.
  const float expected[] = {0.3f, 0.6f, 0.9f, 1.f, 1.f};
  for (float e : expected) {
    Frame();
    EXPECT_NEAR(player->horizontal, e, 1e-5);
  }
  Stick(0);
  Frame();
  EXPECT_EQ(player->horizontal, 1);
}

TEST_F(PlayerInputFixture, PolledJumpSetsBothFlagsAndOnlyOnJumpUpClearsThem) {
  Frame();
  input.FeedKey(Key::Space, true);
  input.FeedKey(Key::Space, false);  // a tap inside one frame
  // jumpPressed comes from the press having happened since the last frame, jumpHeld from the key's
  // state at the moment of the poll, so a tap this short sets only the first.
  Frame();
  EXPECT_TRUE(player->jumpPressed);
  EXPECT_FALSE(player->jumpHeld);  // the button was not down any more when polled

  input.FeedKey(Key::GamepadSouth, true);
  Frame();
  input.FeedKey(Key::GamepadSouth, false);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(player->jumpPressed && player->jumpHeld);
  player->OnJumpUp();
  Frame();
  EXPECT_FALSE(player->jumpPressed || player->jumpHeld);
}

TEST_F(PlayerInputFixture, TouchMergeRunsOnlyOnPhonesOrWhenAskedFor) {
  auto* stickObject = world.CreateObject("stick");
  stickObject->transform().setPosition({100, 100, 0});
  auto* stick = stickObject->AddComponent<bv::Thumbstick>();
  auto* button = world.CreateObject("jump")->AddComponent<bv::TouchButton>();
  Frame();
  // The pointer lands 100 units to the right of the stick's centre, which is enough for a full
  // deflection of 1.
  stick->OnPointerDown({bv::PointerEventType::Down, 0, {200, 100}});  // full right
  button->OnPointerDown({bv::PointerEventType::Down, 1, {0, 0}});

  bv::PlayerInputTestAccess::TouchMerge(*player);  // desktop, not asked for: nothing
  EXPECT_EQ(player->horizontal, 0);
  EXPECT_FALSE(player->jumpPressed);

  // Missing widgets are skipped rather than followed.
  player->testTouchControlsInEditor = true;
  bv::PlayerInputTestAccess::TouchMerge(*player);
  EXPECT_EQ(player->horizontal, 0);

  player->thumbstick = stick;
  player->jumpButton = button;
  bv::PlayerInputTestAccess::TouchMerge(*player);
  EXPECT_EQ(player->horizontal, 1);
  EXPECT_TRUE(player->jumpPressed && player->jumpHeld);
  EXPECT_FALSE(button->buttonPressed);  // consumed

  player->testTouchControlsInEditor = false;
  input.setMobilePlatform(true);
  player->OnJumpUp();
  // No frame has run since the last merge, so the stick's 1 is added to the 1 already there.
  // OnJumpUp cleared both flags, and only jumpHeld returns, because the button is still down.
  bv::PlayerInputTestAccess::TouchMerge(*player);
  EXPECT_EQ(player->horizontal, 2);   // the merge itself does not clamp; the frame update does
  EXPECT_FALSE(player->jumpPressed);  // the press was consumed before
  EXPECT_TRUE(player->jumpHeld);
}

}  // namespace
