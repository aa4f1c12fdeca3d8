#pragma once
// Keys of the keyboard and buttons of the game pad, in one enumeration so that game code, scripts
// and recordings name every digital control the same way ("space", "f", "gamepad south").
#include <cstdint>
#include <string_view>

namespace bv {

enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, Backquote,
  // Game pad buttons by position, whatever the pad prints on them (south is A on most pads).
  GamepadSouth, GamepadEast, GamepadWest, GamepadNorth,
  GamepadBack, GamepadGuide, GamepadStart, GamepadLeftStick, GamepadRightStick,
  GamepadLeftShoulder, GamepadRightShoulder,
  GamepadDpadUp, GamepadDpadDown, GamepadDpadLeft, GamepadDpadRight,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Lower-case name ("a", "space", "left shift", "gamepad dpad left"); "" for None.
std::string_view KeyName(Key key);
// Case-insensitive; "enter" is also accepted for Return. Key::None when unknown.
Key KeyFromName(std::string_view name);

}  // namespace bv
