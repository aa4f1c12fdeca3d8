#pragma once
// A raw event as a back end hands it to Input, and as Input reports it to its listeners.
#include <cstdint>
#include <string_view>

#include "platform/core/Vector.h"
#include "platform/input/GamepadAxis.h"
#include "platform/input/Key.h"
#include "platform/input/PointerEvent.h"

namespace bv {

enum class InputEventType : uint8_t {
  KeyDown,  // keys and game pad buttons
  KeyUp,
  GamepadAxis,
  PointerDown,
  PointerUp,
  PointerMove,
  ScreenButtonPress,
  ScreenButtonRelease,
};

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  Key key = Key::None;                    // KeyDown, KeyUp
  GamepadAxis axis = GamepadAxis::LeftX;  // GamepadAxis
  float value = 0;                        // GamepadAxis
  int pointerId = kMousePointerId;        // Pointer*
  Vector2 position;                       // Pointer*
  std::string_view name;                  // ScreenButton*; Input keeps the text alive
  // Fed by a listener while Input was dispatching (for example a button the UI layer derived
  // from a pointer): a recording leaves it out, since replaying the cause makes it again.
  bool derived = false;
};

}  // namespace bv
