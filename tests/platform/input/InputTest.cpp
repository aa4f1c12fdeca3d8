/*
 * Drives the input state the way a game loop would and checks what scripts read back. The tests
 * feed raw keys, stick values, pointers and screen buttons. BeginFrame then applies what was
 * queued, and the getters answer for that frame until the next one. In the edge test a World runs
 * the Input as one of its systems, so World::Frame takes the place of a direct BeginFrame call.
 * Feeding has to come before the frame that should show it, because the checks read the state as
 * that frame left it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputListener.h"

namespace {

using bv::GamepadAxis;
using bv::Input;
using bv::InputEventType;
using bv::Key;
using bv::PointerEventType;

struct AxisCase {
  const char* what;
  std::vector<Key> keys;
  float stickX;
  float expected;
};

// Keys and d-pad add up to -1, 0 or 1, and the value further from zero wins over the stick. The
// stick cases fit a dead zone of 0.2 with the rest stretched back to the full range: 0.6 gives
// (0.6 - 0.2) / 0.8 = 0.5, while 0.15 gives 0. Opposite keys cancel to 0, so a stick at -0.6 then
// still counts and reads -0.5.
TEST(Input, HorizontalAxisFromKeysPadAndStick) {
  const AxisCase cases[] = {
      {"nothing", {}, 0, 0},
      {"right arrow", {Key::Right}, 0, 1},
      {"d", {Key::D}, 0, 1},
      {"left arrow", {Key::Left}, 0, -1},
      {"a", {Key::A}, 0, -1},
      {"both arrows", {Key::Left, Key::Right}, 0, 0},
      {"a and right", {Key::A, Key::Right}, 0, 0},
      {"d-pad left", {Key::GamepadDpadLeft}, 0, -1},
      {"stick inside the dead zone", {}, 0.15f, 0},
      {"stick past the dead zone, rescaled", {}, 0.6f, 0.5f},
      {"stick at the rim", {}, -1, -1},
      {"full key beats a smaller stick", {Key::Right}, -0.6f, 1},
      {"both keys leave the stick", {Key::Left, Key::Right}, -0.6f, -0.5f},
  };
  for (const AxisCase& c : cases) {
    // A new Input for each row, so keys held in one case cannot leak into the next.
    Input input;
    for (Key k : c.keys) input.FeedKey(k, true);
    input.FeedGamepadAxis(GamepadAxis::LeftX, c.stickX);
    input.BeginFrame(0.1);
    EXPECT_NEAR(input.GetAxis("Horizontal"), c.expected, 1e-6) << c.what;
  }
}

TEST(Input, KeyEdgesLastExactlyOneFrame) {
  bv::Log log;
  Input input;  // systems outlive the world that calls them
  bv::World world(log);
  world.AddSystem(&input);
  struct Frame {
    std::vector<std::pair<Key, bool>> fed;  // before the frame
    bool held, down, up;
  };
  // Held, down and up are separate answers. The tap row feeds press and release before one frame:
  // the key ends up not held, yet both edges are reported, so a quick tap is not lost at a low
  // frame rate.
  const Frame frames[] = {
      {{{Key::F, true}}, true, true, false},
      {{}, true, false, false},
      {{{Key::F, true}}, true, false, false},  // a repeat is no new press
      {{{Key::F, false}}, false, false, true},
      {{}, false, false, false},
      {{{Key::F, true}, {Key::F, false}}, false, true, true},  // a tap between two frames
      {{}, false, false, false},
  };
  int n = 0;
  for (const Frame& f : frames) {
    for (auto [k, down] : f.fed) input.FeedKey(k, down);
    // The world calls the input system, so this is what applies the keys fed above and retires the
    // edges of the frame before.
    world.Frame(1.0 / 60);
    // The three getters are asked by "f", "F" and Key::F on purpose: names ignore case and mean
    // the same key as the enum.
    EXPECT_EQ(input.GetKey("f"), f.held) << "frame " << n;
    EXPECT_EQ(input.GetKeyDown("F"), f.down) << "frame " << n;
    EXPECT_EQ(input.GetKeyUp(Key::F), f.up) << "frame " << n;
    ++n;
  }
}

TEST(Input, JumpButtonEdgesFollowAllItsKeys) {
  Input input;
  double t = 0;
  // Feeds the changes, advances the clock by a sixtieth of a second and starts a frame. It then
  // compares lookup by number with lookup by name, so that check runs in each state the test
  // passes through. A failing ASSERT in here leaves the lambda, not the test.
  auto frame = [&](std::vector<std::pair<Key, bool>> fed) {
    for (auto [k, down] : fed) input.FeedKey(k, down);
    input.BeginFrame(t += 1.0 / 60);
    // Asked by a number looked up once, every control answers as by its name.
    for (const char* name : {"Jump", "pause", "Submit", "Cancel"}) {
      const int id = Input::ButtonId(name);
      ASSERT_GE(id, 0) << name;
      EXPECT_EQ(input.GetButton(id), input.GetButton(name)) << name;
      EXPECT_EQ(input.GetButtonDown(id), input.GetButtonDown(name)) << name;
      EXPECT_EQ(input.GetButtonUp(id), input.GetButtonUp(name)) << name;
    }
    for (const char* name : {"Horizontal", "vertical"})
      EXPECT_EQ(input.GetAxis(Input::AxisId(name)), input.GetAxis(name));
  };
  // A button is down while at least one of its keys is held. Its edges come from that combined
  // state, not from single keys: going from W to W and Space is no new press, and letting go of W
  // is no release while Space remains.
  frame({{Key::W, true}, {Key::Right, true}});
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  frame({{Key::Space, true}});  // already held through W
  EXPECT_FALSE(input.GetButtonDown("Jump"));
  frame({{Key::W, false}});  // still held through Space
  EXPECT_TRUE(input.GetButton("Jump"));
  EXPECT_FALSE(input.GetButtonUp("Jump"));
  frame({{Key::Space, false}});
  EXPECT_TRUE(input.GetButtonUp("Jump"));
  EXPECT_FALSE(input.GetButton("Jump"));
  frame({{Key::GamepadSouth, true}});
  EXPECT_TRUE(input.GetButtonDown("jump"));
}

TEST(Input, UnknownNamesReadAsNothingAndAreLoggedOnce) {
  bv::Log log;
  bv::LogCapture capture(log);
  Input input;
  input.setLog(&log);
  // Right is held, so a correctly spelt "Horizontal" would read 1. The zeros below therefore come
  // from the unknown name and not from idle input.
  input.FeedKey(Key::Right, true);
  input.BeginFrame(0.1);
  EXPECT_EQ(input.GetAxis("Horizonal"), 0);
  EXPECT_EQ(input.GetAxis("Horizonal"), 0);
  EXPECT_FALSE(input.GetKey("rigth"));
  EXPECT_EQ(Input::ButtonId("Jmup"), -1);
  EXPECT_EQ(Input::AxisId("Horizonal"), -1);
  // An unknown name gives the number -1, and the getters must take -1 as a control that is never
  // pressed and an axis at 0.
  EXPECT_FALSE(input.GetButtonDown(Input::ButtonId("Jmup")));
  EXPECT_EQ(input.GetAxis(Input::AxisId("Horizonal")), 0);
  // Two lines for two bad names: "Horizonal" is logged once although it is asked for twice, and
  // "rigth" once. ButtonId and AxisId are static and have no instance log to write to, so they add
  // nothing.
  EXPECT_EQ(capture.Lines().size(), 2u);
}

// Records the events it hears and feeds a new one from inside the delivery. The input pointer is
// not owned and has to be set before the first PointerDown arrives, since the callback uses it
// unchecked. The press it feeds is a screen button event, which does not trigger another press, so
// the feedback ends after one round.
class Collector : public bv::InputListener {
 public:
  Input* input = nullptr;
  std::vector<bv::InputEvent> heard;
  void OnInputEvent(const bv::InputEvent& e, double) override {
    heard.push_back(e);
    // Like a UI router turning a pointer over a button into that button's press.
    if (e.type == InputEventType::PointerDown) input->FeedScreenButton("jump_button", true);
  }
};

TEST(Input, PointerAndScreenButtonEventsQueueForOneFrame) {
  Input input;
  Collector collector;
  collector.input = &input;
  input.AddListener(&collector);
  input.FeedPointer(PointerEventType::Down, bv::kMousePointerId, {10, 20});
  input.FeedPointer(PointerEventType::Move, 0, {30, 40});
  input.FeedScreenButton("pause", true);
  input.BeginFrame(0.1);

  auto pointers = input.pointerEvents();
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(pointers[0].type, PointerEventType::Down);
  EXPECT_EQ(pointers[0].pointerId, -1);
  EXPECT_EQ(pointers[1].position, (bv::Vector2{30, 40}));
  auto buttons = input.screenButtonEvents();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].name, "pause");
  EXPECT_EQ(buttons[1].name, "jump_button");  // derived, applied in the same frame
  // Three fed events plus one made by the listener. The derived press comes last, behind the
  // already queued "pause", although the very first event caused it. Its derived flag tells it
  // from what the platform fed.
  ASSERT_EQ(collector.heard.size(), 4u);
  EXPECT_FALSE(collector.heard[2].derived);
  EXPECT_TRUE(collector.heard[3].derived);

  // Nothing was fed since, so the lists must be empty: events belong to the one frame that
  // delivered them.
  input.BeginFrame(0.2);
  EXPECT_TRUE(input.pointerEvents().empty());
  EXPECT_TRUE(input.screenButtonEvents().empty());
}

TEST(Input, ReleaseAllFreesWhatTheQueueWillHold) {
  Input input;
  input.FeedKey(Key::A, true);
  input.BeginFrame(0.1);
  input.FeedKey(Key::Space, true);  // still queued
  input.FeedGamepadAxis(GamepadAxis::LeftX, 0.9f);
  // Releasing has to cover presses that are still waiting, not just keys already held. The
  // releases take effect after the queued changes, so Space goes down and up within the next
  // frame: GetKeyDown is true while GetKey is false. The stick likewise goes from 0.9 back to 0.
  input.ReleaseAll();
  input.BeginFrame(0.2);
  EXPECT_FALSE(input.GetKey(Key::A));
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
}

TEST(Input, TouchIdsAreSmallAndReused) {
  Input input;
  EXPECT_EQ(input.AcquireTouchId(1, 500), 0);
  EXPECT_EQ(input.AcquireTouchId(1, 501), 1);
  EXPECT_EQ(input.AcquireTouchId(1, 500), 0);  // the same finger again
  // Frees number 0, which the next new finger takes while 501 keeps number 1. A finger is known by
  // its device and finger id together, so 500 on device 2 is not the 500 on device 1.
  input.ReleaseTouchId(1, 500);
  EXPECT_EQ(input.FindTouchId(1, 500), std::nullopt);
  EXPECT_EQ(input.AcquireTouchId(2, 500), 0);
  // Numbers 0 and 1 are in use, so kMaxTouches - 2 more fingers fill the table and the one after
  // them gets no number. EXPECT_TRUE asks here whether the optional holds a value, not whether the
  // number is nonzero.
  for (int f = 0; f < Input::kMaxTouches - 2; ++f) EXPECT_TRUE(input.AcquireTouchId(3, f));
  EXPECT_EQ(input.AcquireTouchId(3, 99), std::nullopt);
}

}  // namespace
