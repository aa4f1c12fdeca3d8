#pragma once
// Which keys and pad buttons stand for each of the game's actions. Keys are named by where they
// sit on the keyboard, not by what they type: "w" is the key right of Tab, which types "z" on an
// AZERTY keyboard, so the default movement keys fall under the same fingers on every layout.
//
// The player's own table is a JSON file in the save directory (kFileName):
//
//   {"Left": ["left", "a", "gamepad dpad left"], "Jump": ["space", "gamepad south"]}
//
// Every action it names replaces that action's keys; actions it leaves out keep their defaults.
// A file that cannot be read or understood (bad JSON, an unknown action or key name, an empty or
// too long list) is refused whole with one line saying why, and the defaults apply: a half-read
// table could leave the player without a way to jump or to reach the menus.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/input/Key.h"

namespace bv {

class Log;

enum class InputAction : uint8_t { Left, Right, Up, Down, Jump, Pause, Submit, Cancel, Count };
inline constexpr int kInputActionCount = static_cast<int>(InputAction::Count);

class KeyBindings {
 public:
  static constexpr std::string_view kFileName = "bindings.json";
  static constexpr size_t kMaxKeysPerAction = 8;
  // A bindings file is a few hundred bytes; anything much larger is not one.
  static constexpr size_t kMaxFileBytes = 64u << 10;

  struct KeyList {
    std::array<Key, kMaxKeysPerAction> keys{};
    size_t count = 0;
    const Key* begin() const { return keys.data(); }
    const Key* end() const { return keys.data() + count; }
    bool Contains(Key k) const;
  };

  // Arrows and WASD to move, Space (or W, Up, the pad's south button) to jump, Escape or P (or
  // the pad's Start) to pause; Return, Space or south to confirm in menus, Escape or east to go back.
  static KeyBindings Defaults();

  const KeyList& keys(InputAction action) const { return lists_[static_cast<size_t>(action)]; }
  bool Has(InputAction action, Key key) const { return keys(action).Contains(key); }
  // The first key of the action, Key::None for an action without keys.
  Key Primary(InputAction action) const;

  static std::string_view ActionName(InputAction action);
  // Case-insensitive; false when there is no such action.
  static bool ActionFromName(std::string_view name, InputAction& out);

  // Parses a bindings file's text over the defaults. False with a reason (naming the action or
  // the entry at fault) and `out` left as the defaults.
  static bool Parse(std::string_view text, KeyBindings& out, std::string& error);
  // The file at path, or the defaults: a missing file is quietly the defaults, a bad one is the
  // defaults with a warning naming the file and the fault.
  static KeyBindings Load(const std::string& path, Log& log);
  // The table as a bindings file would hold it.
  std::string ToJson() const;

 private:
  std::array<KeyList, kInputActionCount> lists_{};
};

}  // namespace bv
