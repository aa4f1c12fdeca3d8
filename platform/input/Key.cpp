/*
 * Translates between Key values and their text names through one table indexed by the
 * enumeration's value. KeyName indexes it directly, while KeyFromName scans it without regard to
 * case, so a name from one leads back to the same key through the other.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace bv {

namespace {
// Entries must stand in the order of Key's enumerators, since position is the only link between
// them: "space" is entry 37 because Key::Space is 37.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "space",
    "return",
    "escape",
    "tab",
    "backspace",
    "delete",
    "insert",
    "home",
    "end",
    "page up",
    "page down",
    "left",
    "right",
    "up",
    "down",
    "left shift",
    "right shift",
    "left ctrl",
    "right ctrl",
    "left alt",
    "right alt",
    "f1",
    "f2",
    "f3",
    "f4",
    "f5",
    "f6",
    "f7",
    "f8",
    "f9",
    "f10",
    "f11",
    "f12",
    "-",
    "=",
    "[",
    "]",
    ";",
    "'",
    ",",
    ".",
    "/",
    "\\",
    "`",
    "gamepad south",
    "gamepad east",
    "gamepad west",
    "gamepad north",
    "gamepad back",
    "gamepad guide",
    "gamepad start",
    "gamepad left stick",
    "gamepad right stick",
    "gamepad left shoulder",
    "gamepad right shoulder",
    "gamepad dpad up",
    "gamepad dpad down",
    "gamepad dpad left",
    "gamepad dpad right",
};
// A missing name would leave an empty view in the last slot and fail here; two swapped names would
// not.
static_assert(kNames.back() == "gamepad dpad right", "key names out of step with Key");

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because std::tolower is undefined for negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

std::string_view KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  // Starts past None, whose name is empty.
  for (size_t i = 1; i < kNames.size(); ++i)
    if (EqualsIgnoreCase(kNames[i], name)) return static_cast<Key>(i);
  if (EqualsIgnoreCase(name, "enter")) return Key::Return;
  return Key::None;
}

}  // namespace bv
