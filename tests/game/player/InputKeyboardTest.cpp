/*
 * Runs InputKeyboard beside the PlayerInput it writes to, feeding raw keys and stick values and
 * checking the state left after each frame. With nothing pressed the keyboard writes a zero
 * direction every frame, but it leaves the jump flags alone until Space moves. Both components
 * poll the same Input, so the results depend on how their writes combine.
 */
#include <gtest/gtest.h>

#include "game/player/InputKeyboard.h"
#include "game/player/PlayerInput.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace {

using bv::Key;

struct Rig {
  bv::Log log;
  bv::Input input;  // systems outlive the world that calls them
  // Members are destroyed in reverse order, so world must stay declared after log and input.
  bv::World world{log};
  bv::PlayerInput* player = nullptr;
  bv::InputKeyboard* keyboard = nullptr;

  explicit Rig(bool keyboardFirst) {
    world.AddSystem(&input);
    auto* p = world.CreateObject("player");
    auto* k = world.CreateObject("keyboard");
    if (keyboardFirst) keyboard = k->AddComponent<bv::InputKeyboard>();
    player = p->AddComponent<bv::PlayerInput>();
    if (!keyboardFirst) keyboard = k->AddComponent<bv::InputKeyboard>();
    keyboard->playerInput = player;
  }
  void Frame() { world.Frame(1.0 / 60); }
};

TEST(InputKeyboard, HorizontalEndsEachFrameAtAWholeValueInEitherOrder) {
  for (bool keyboardFirst : {true, false}) {
    Rig rig(keyboardFirst);
    // Capturing starts before the first frame, so the four frames give four lines: no direction in
    // the first and last, right in the second, left in the third.
    bv::LogCapture capture(rig.log);
    rig.Frame();
    EXPECT_EQ(rig.player->horizontal, 0);
    rig.input.FeedGamepadAxis(bv::GamepadAxis::LeftX, 0.44f);  // a small deflection
    rig.Frame();
    EXPECT_EQ(rig.player->horizontal, 1) << keyboardFirst;
    rig.input.FeedGamepadAxis(bv::GamepadAxis::LeftX, 0);
    rig.input.FeedKey(Key::A, true);
    rig.Frame();
    EXPECT_EQ(rig.player->horizontal, -1) << keyboardFirst;
    rig.input.FeedKey(Key::A, false);
    rig.Frame();
    EXPECT_EQ(rig.player->horizontal, 0) << keyboardFirst;
    // One direction line a frame.
    EXPECT_EQ(capture.Count("No Direction"), 2);
    EXPECT_EQ(capture.Count("Right pressed"), 1);
    EXPECT_EQ(capture.Count("Left pressed"), 1);
  }
}

TEST(InputKeyboard, OnScreenDirectionLastsUntilItsNextFrameButJumpStays) {
  Rig rig(true);
  rig.Frame();
  // No key is down in the next frame, so the keyboard's zero direction overwrites this -1. The
  // jump has no such per-frame reset.
  rig.player->OnLeftPressed();
  rig.player->OnJumpDown();
  rig.Frame();
  EXPECT_EQ(rig.player->horizontal, 0);
  EXPECT_TRUE(rig.player->jumpPressed);
}

TEST(InputKeyboard, SpaceHoldsTheJumpUntilItGoesUp) {
  Rig rig(false);
  rig.Frame();
  rig.input.FeedKey(Key::Space, true);
  for (int i = 0; i < 4; ++i) {
    rig.Frame();
    EXPECT_TRUE(rig.player->jumpPressed && rig.player->jumpHeld) << i;
  }
  rig.input.FeedKey(Key::Space, false);
  rig.Frame();
  EXPECT_FALSE(rig.player->jumpPressed || rig.player->jumpHeld);

  // Down and up between the same two frames: cleared before any physics step could read it.
  rig.input.FeedKey(Key::Space, true);
  // PlayerInput alone keeps jumpPressed after such a tap; it is InputKeyboard's handling of the
  // release that clears it.
  rig.input.FeedKey(Key::Space, false);
  rig.Frame();
  EXPECT_FALSE(rig.player->jumpPressed);
}

TEST(InputKeyboard, WithoutAPlayerInputNothingHappens) {
  bv::Log log;
  bv::Input input;  // systems outlive the world that calls them
  bv::World world(log);
  world.AddSystem(&input);
  world.CreateObject("keyboard")->AddComponent<bv::InputKeyboard>();
  bv::LogCapture capture(log);
  world.Frame(1.0 / 60);
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
