#pragma once
// Analogue controls of the game pad. Sticks read -1..1 with y positive upwards (the back end flips
// SDL's downward y); triggers read 0..1.
#include <cstdint>
#include <string_view>

namespace bv {

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// "gamepad left x", "gamepad left trigger", ...
std::string_view GamepadAxisName(GamepadAxis axis);
// Case-insensitive; false when unknown.
bool GamepadAxisFromName(std::string_view name, GamepadAxis& out);

}  // namespace bv
