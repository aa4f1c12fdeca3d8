/*
 * Turns SDL events into calls on Input. FeedSdlEvent picks the case by event type, and the helpers
 * above it translate scancodes, controller buttons, axis values and finger positions into the
 * game's own terms. Keys and buttons without a counterpart become Key::None and are dropped. A
 * finger must go through its down event first, because that is where it gets the id that its later
 * moves and its up are reported under.
 */
#include "platform/input/backend/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace bv {

namespace {

// By position: the scancode names the key as it sits on a US keyboard, whatever it types.
Key FromScancode(SDL_Scancode code) {
  // The offset arithmetic needs the letters to be consecutive in both enumerations: SDL_SCANCODE_D
  // is 3 past A and gives Key::D. Reordering Key's letters, digits or function keys would break
  // these ranges.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  // The number row runs 1..9 then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
  // F13 and above fall outside the range and end as None.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // SDL places 0 after 9, while Key has Alpha0 before Alpha1, so it cannot share the offset used
    // for 1 to 9.
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    // The keypad's Enter is folded into Return, so bindings cannot tell the two apart.
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_INSERT:
      return Key::Insert;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
      return Key::Minus;
    case SDL_SCANCODE_EQUALS:
      return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
      return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Key::RightBracket;
    case SDL_SCANCODE_SEMICOLON:
      return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return Key::Quote;
    case SDL_SCANCODE_COMMA:
      return Key::Comma;
    case SDL_SCANCODE_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_SLASH:
      return Key::Slash;
    case SDL_SCANCODE_BACKSLASH:
      return Key::Backslash;
    case SDL_SCANCODE_GRAVE:
      return Key::Backquote;
    default:
      return Key::None;
  }
}

// SDL's A, B, X and Y become south, east, west and north, the positional names that Key uses.
Key FromControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::GamepadSouth;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::GamepadEast;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::GamepadWest;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::GamepadNorth;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::GamepadBack;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return Key::GamepadGuide;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::GamepadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return Key::GamepadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return Key::GamepadRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::GamepadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::GamepadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::GamepadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::GamepadDpadRight;
    default:
      return Key::None;
  }
}

void FeedControllerAxis(Input& input, Uint8 axis, Sint16 raw) {
  // Sint16 reaches one step further below zero than above, so -32768 divides to slightly less than
  // -1 and the clamp brings it back to exactly -1.
  float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      input.FeedGamepadAxis(GamepadAxis::LeftX, v);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL reports a stick pushed up as negative: raw -32768 becomes v = -1 and is fed as +1.
      input.FeedGamepadAxis(GamepadAxis::LeftY, -v);
      break;  // ours is y up
    case SDL_CONTROLLER_AXIS_RIGHTX:
      input.FeedGamepadAxis(GamepadAxis::RightX, v);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      input.FeedGamepadAxis(GamepadAxis::RightY, -v);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // Triggers rest at 0 and have no negative side, so their range is held to 0 to 1.
      input.FeedGamepadAxis(GamepadAxis::LeftTrigger, std::max(v, 0.f));
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      input.FeedGamepadAxis(GamepadAxis::RightTrigger, std::max(v, 0.f));
      break;
    default:
      break;
  }
}

// Finger positions come normalised to the window; false when the window is unknown.
bool FingerPosition(const SDL_TouchFingerEvent& f, Vector2& out) {
  // If the event's window id resolves to nothing, the window with keyboard focus and then the one
  // with mouse focus stand in, since a size is needed to scale by.
  SDL_Window* window = SDL_GetWindowFromID(f.windowID);
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) window = SDL_GetMouseFocus();
  if (!window) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // In a window 1280 wide and 720 high, a finger at (0.5, 0.25) lands at (640, 180).
  out = {f.x * static_cast<float>(w), f.y * static_cast<float>(h)};
  return true;
}

Vector2 MousePosition(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

void FeedSdlEvent(Input& input, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Holding a key makes SDL send further key-down events, which would otherwise look like new
      // presses.
      if (event.key.repeat) return;
      if (Key k = FromScancode(event.key.keysym.scancode); k != Key::None) input.FeedKey(k, event.type == SDL_KEYDOWN);
      return;

    case SDL_CONTROLLERDEVICEADDED:
      // SDL sends button and axis events only for controllers that have been opened.
      SDL_GameControllerOpen(event.cdevice.which);  // which is a device index here
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Here which is an instance id, unlike in the added event, so the open controller is looked
      // up by it before closing.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) SDL_GameControllerClose(pad);
      // A pad pulled out with a button held sends no release that could be relied on, so its state
      // is cleared here.
      input.ReleaseAll(true);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Key k = FromControllerButton(event.cbutton.button); k != Key::None)
        input.FeedKey(k, event.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      FeedControllerAxis(input, event.caxis.axis, event.caxis.value);
      return;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL makes from touches are skipped because the finger cases below
      // already report them; other buttons do not act as pointers.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      input.FeedPointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                        kMousePointerId, MousePosition(event.button.x, event.button.y));
      return;
    case SDL_MOUSEMOTION:
      // The state mask holds the buttons down during the move, so hovering without the left button
      // feeds nothing.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return;
      input.FeedPointer(PointerEventType::Move, kMousePointerId, MousePosition(event.motion.x, event.motion.y));
      return;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return;
      Vector2 p;
      bool placed = FingerPosition(f, p);
      if (event.type == SDL_FINGERDOWN) {
        // Returning before an id is acquired means that the rest of this finger's events find no
        // id and are ignored too.
        if (!placed) return;
        // No id may be available, in which case the whole touch goes unreported.
        if (auto id = input.AcquireTouchId(f.touchId, f.fingerId)) input.FeedPointer(PointerEventType::Down, *id, p);
      } else if (auto id = input.FindTouchId(f.touchId, f.fingerId)) {
        if (event.type == SDL_FINGERMOTION) {
          if (placed) input.FeedPointer(PointerEventType::Move, *id, p);
        } else {
          input.FeedPointer(PointerEventType::Up, *id, p);  // an up must arrive even without a window
          // Comes after the up has been fed, as that call still uses the id; releasing it ends
          // this finger's claim.
          input.ReleaseTouchId(f.touchId, f.fingerId);
        }
      }
      return;
    }

    case SDL_WINDOWEVENT:
      // Key and button releases may go to another window once focus is gone, which would leave
      // controls stuck down.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
      return;
    default:
      return;
  }
}

}  // namespace bv
