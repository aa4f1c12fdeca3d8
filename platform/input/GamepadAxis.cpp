/*
 * Turns a GamepadAxis into its script name and back through one table, whose order must follow the
 * enumerators.
 */
#include "platform/input/GamepadAxis.h"

#include <array>
#include <cctype>

namespace bv {

namespace {
// Entries must stay lower case, since GamepadAxisFromName folds only the caller's text.
constexpr std::array<std::string_view, kGamepadAxisCount> kNames = {
    "gamepad left x",  "gamepad left y",       "gamepad right x",
    "gamepad right y", "gamepad left trigger", "gamepad right trigger",
};
}  // namespace

std::string_view GamepadAxisName(GamepadAxis axis) {
  auto i = static_cast<size_t>(axis);
  // Count, or a value beyond it, yields an empty view.
  return i < kNames.size() ? kNames[i] : std::string_view();
}

bool GamepadAxisFromName(std::string_view name, GamepadAxis& out) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    std::string_view n = kNames[i];
    if (n.size() != name.size()) continue;
    size_t k = 0;
    while (k < n.size() && std::tolower(static_cast<unsigned char>(name[k])) == n[k]) ++k;
    if (k == n.size()) {
      out = static_cast<GamepadAxis>(i);
      return true;
    }
  }
  return false;
}

}  // namespace bv
