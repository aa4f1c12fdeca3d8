/*
 * Checks how SDL events become input: hand-built SDL_Event values go through FeedSdlEvent into an
 * Input, BeginFrame applies them, and the getters or event lists show the result. Keys,
 * controller, focus loss, mouse and touch are covered. The key tests need no window, but the
 * pointer test creates one because finger positions are fractions of a window's size. No SDL event
 * queue is pumped; the tests decide exactly what arrives and in which order.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/backend/SdlInputSource.h"

namespace {

using bv::Input;
using bv::Key;
using bv::PointerEventType;

// A key as SDL reports it: where it sits (scancode) and what the layout makes it type (keycode).
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

// The which argument tells a real mouse from the mouse events SDL makes out of touches, which
// carry SDL_TOUCH_MOUSEID. Coordinates are in window units, not fractions.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions from 0 to 1, so the window id matters: the translation
// needs that window's size to get a position. In a window of 800 by 600, (0.5, 0.25) becomes (400,
// 150).
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y, Uint32 window) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.windowID = window;
  return e;
}

TEST(SdlInputSource, KeysAndControllerTranslate) {
  Input input;
  bv::FeedSdlEvent(input, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d));
  bv::FeedSdlEvent(input, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE));
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // The full positive value means the stick is pulled down. Since up is positive on the Input
  // side, the sign flips and LeftY must read exactly -1.
  axis.caxis.value = 32767;  // SDL's y points down
  bv::FeedSdlEvent(input, axis);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  bv::FeedSdlEvent(input, pad);
  input.BeginFrame(0.1);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_TRUE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetKey(Key::GamepadSouth));
  EXPECT_EQ(input.GetGamepadAxis(bv::GamepadAxis::LeftY), -1);

  // The repeat must be dropped before it reaches the queue, so this frame holds a single event,
  // the release of Space. D stays held, which the focus check below relies on.
  bv::FeedSdlEvent(input, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d, 1));  // auto-repeat
  bv::FeedSdlEvent(input, KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE, SDLK_SPACE));
  input.BeginFrame(0.2);
  EXPECT_EQ(input.frameEvents().size(), 1u);
  EXPECT_TRUE(input.GetKeyUp(Key::Space));

  // After focus is lost the releases go to some other window, so everything held has to be let go
  // here. D, the south button and the stick pulled down are all still active at this point, and
  // each must read as released or 0.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  bv::FeedSdlEvent(input, focus);
  input.BeginFrame(0.3);
  EXPECT_FALSE(input.GetKey(Key::D));
  EXPECT_FALSE(input.GetKey(Key::GamepadSouth));
  EXPECT_EQ(input.GetAxis("Vertical"), 0);
}

// Movement follows the scancode, the place of the key, and ignores what the layout types there.
// The Q row shows the difference: it types "a", and going by keycode would give -1 where 0 is
// expected. W counts both as up and as a jump key, so its row expects both.
TEST(SdlInputSource, KeysCountWhereTheySitSoAzertyMovesWithTheKeysInWasdsPlaces) {
  // An AZERTY keyboard: the keys in W, A, S, D's places type z, q, s, d.
  struct Case {
    SDL_Scancode code;
    SDL_Keycode azerty;
    float horizontal, vertical;
    bool jump;
  } cases[] = {
      {SDL_SCANCODE_W, SDLK_z, 0, 1, true},          {SDL_SCANCODE_A, SDLK_q, -1, 0, false},
      {SDL_SCANCODE_S, SDLK_s, 0, -1, false},        {SDL_SCANCODE_D, SDLK_d, 1, 0, false},
      {SDL_SCANCODE_Q, SDLK_a, 0, 0, false},  // types "a", but is not in A's place
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 0, 0, false},
  };
  double t = 0;
  for (const Case& c : cases) {
    // A fresh Input per key, otherwise the keys of earlier rows would still be held and their axes
    // would mix.
    Input input;
    bv::FeedSdlEvent(input, KeyEvent(SDL_KEYDOWN, c.code, c.azerty));
    input.BeginFrame(t += 0.1);
    EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal) << SDL_GetScancodeName(c.code);
    EXPECT_EQ(input.GetAxis("Vertical"), c.vertical) << SDL_GetScancodeName(c.code);
    EXPECT_EQ(input.GetButtonDown("Jump"), c.jump) << SDL_GetScancodeName(c.code);
  }
}

TEST(SdlInputSource, OneClickOrOneTapIsOnePointer) {
  // Falls back to SDL's dummy driver so the test can run without a display, but respects a driver
  // the environment already names.
  if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // A real window, though hidden, because its id is how the finger events below find the 800 by
  // 600 size.
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Uint32 id = SDL_GetWindowID(window);

  Input input;
  bv::FeedSdlEvent(input, MouseButton(SDL_MOUSEBUTTONDOWN, 0, 40, 50));
  // SDL's copies: the click as a finger, and a real finger as a mouse click.
  bv::FeedSdlEvent(input, Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.05f, 0.08f, id));
  // The large finger id is mapped to the small number 0, and finger 99 gets 1 while the first is
  // still down. SDL's own finger ids never reach the game.
  bv::FeedSdlEvent(input, Finger(SDL_FINGERDOWN, 7, 1234567, 0.5f, 0.25f, id));
  bv::FeedSdlEvent(input, MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 400, 150));
  bv::FeedSdlEvent(input, Finger(SDL_FINGERDOWN, 7, 99, 0.1f, 0.1f, id));
  bv::FeedSdlEvent(input, Finger(SDL_FINGERUP, 7, 1234567, 0.5f, 0.5f, id));
  input.BeginFrame(0.1);

  // Six events go in and four come out: the mouse press, two finger presses and one finger
  // release. The two copies, marked SDL_MOUSE_TOUCHID and SDL_TOUCH_MOUSEID, are dropped, or one
  // tap would press things twice.
  auto events = input.pointerEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].pointerId, bv::kMousePointerId);
  EXPECT_EQ(events[0].position, (bv::Vector2{40, 50}));
  EXPECT_EQ(events[1].pointerId, 0);
  EXPECT_EQ(events[1].position, (bv::Vector2{400, 150}));
  EXPECT_EQ(events[2].pointerId, 1);
  EXPECT_EQ(events[3].type, PointerEventType::Up);
  EXPECT_EQ(events[3].pointerId, 0);
  // The release event still carries number 0, and yet the number is free again afterwards, so it
  // has to be looked up before it is given back.
  EXPECT_EQ(input.FindTouchId(7, 1234567), std::nullopt);

  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
