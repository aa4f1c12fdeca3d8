#include "platform/input/backend/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace bv {

namespace {

Key FromKeycode(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_MINUS:
      return Key::Minus;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_LEFTBRACKET:
      return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return Key::RightBracket;
    case SDLK_SEMICOLON:
      return Key::Semicolon;
    case SDLK_QUOTE:
      return Key::Quote;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
      return Key::Period;
    case SDLK_SLASH:
      return Key::Slash;
    case SDLK_BACKSLASH:
      return Key::Backslash;
    case SDLK_BACKQUOTE:
      return Key::Backquote;
    default:
      return Key::None;
  }
}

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
  float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      input.FeedGamepadAxis(GamepadAxis::LeftX, v);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      input.FeedGamepadAxis(GamepadAxis::LeftY, -v);
      break;  // ours is y up
    case SDL_CONTROLLER_AXIS_RIGHTX:
      input.FeedGamepadAxis(GamepadAxis::RightX, v);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      input.FeedGamepadAxis(GamepadAxis::RightY, -v);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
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
  SDL_Window* window = SDL_GetWindowFromID(f.windowID);
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) window = SDL_GetMouseFocus();
  if (!window) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  out = {f.x * static_cast<float>(w), f.y * static_cast<float>(h)};
  return true;
}

Vector2 MousePosition(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

void FeedSdlEvent(Input& input, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) return;
      if (Key k = FromKeycode(event.key.keysym.sym); k != Key::None) input.FeedKey(k, event.type == SDL_KEYDOWN);
      return;

    case SDL_CONTROLLERDEVICEADDED:
      SDL_GameControllerOpen(event.cdevice.which);  // which is a device index here
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) SDL_GameControllerClose(pad);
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
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      input.FeedPointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                        kMousePointerId, MousePosition(event.button.x, event.button.y));
      return;
    case SDL_MOUSEMOTION:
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
        if (!placed) return;
        if (auto id = input.AcquireTouchId(f.touchId, f.fingerId)) input.FeedPointer(PointerEventType::Down, *id, p);
      } else if (auto id = input.FindTouchId(f.touchId, f.fingerId)) {
        if (event.type == SDL_FINGERMOTION) {
          if (placed) input.FeedPointer(PointerEventType::Move, *id, p);
        } else {
          input.FeedPointer(PointerEventType::Up, *id, p);  // an up must arrive even without a window
          input.ReleaseTouchId(f.touchId, f.fingerId);
        }
      }
      return;
    }

    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
      return;
    default:
      return;
  }
}

}  // namespace bv
