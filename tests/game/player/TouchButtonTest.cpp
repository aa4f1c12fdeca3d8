/*
 * Calls a TouchButton's pointer handlers directly and checks that the first finger owns it until
 * that finger lifts, while GetButtonDown reports a press once and clears it.
 */
#include <gtest/gtest.h>

#include "game/player/TouchButton.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

bv::PointerEvent At(int id) { return {bv::PointerEventType::Down, id, {5, 5}}; }

TEST(TouchButton, OneFingerHoldsItAndEachPressIsReadOnce) {
  bv::Log log;
  bv::World world(log);
  auto* b = world.CreateObject("jump")->AddComponent<bv::TouchButton>();
  EXPECT_EQ(b->pointerID, -999);
  EXPECT_FALSE(b->GetButtonDown());

  b->OnPointerDown(At(3));
  EXPECT_TRUE(b->GetButton());
  EXPECT_TRUE(b->GetButtonDown());
  EXPECT_FALSE(b->GetButtonDown());  // consumed, though still held

  b->OnPointerDown(At(4));  // a second finger
  b->OnPointerUp(At(4));
  EXPECT_EQ(b->pointerID, 3);
  EXPECT_TRUE(b->GetButton());
  EXPECT_FALSE(b->GetButtonDown());

  b->OnPointerUp(At(3));
  EXPECT_EQ(b->pointerID, -999);
  EXPECT_FALSE(b->GetButton());
  // With the id back at -999 the button is free, so a different pointer, here the mouse, can claim
  // it.
  b->OnPointerDown(At(bv::kMousePointerId));
  EXPECT_TRUE(b->GetButtonDown());
}

TEST(TouchButton, AnUnreadPressIsDroppedByTheRelease) {
  bv::Log log;
  bv::World world(log);
  auto* b = world.CreateObject("jump")->AddComponent<bv::TouchButton>();
  b->OnPointerDown(At(0));
  b->OnPointerUp(At(0));
  // A tap that begins and ends between two reads is lost, so callers need to poll often enough.
  EXPECT_FALSE(b->GetButtonDown());
}

}  // namespace
