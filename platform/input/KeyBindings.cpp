/*
 * Keeps the table from game actions to keys and converts it to and from JSON. Load reads the file
 * and hands its text to Parse, which lays the listed actions over Defaults and commits the result
 * only once every entry has been accepted. ToJson writes the same action and key names that Parse
 * looks up.
 */
#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace bv {

namespace {

// Indexed by InputAction, so the order must follow that enumeration; these spellings are also the
// ones ToJson writes.
constexpr std::array<std::string_view, kInputActionCount> kActionNames = {
    "Left", "Right", "Up", "Down", "Jump", "Pause", "Submit", "Cancel",
};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Does not check the length: the caller must pass at most kMaxKeysPerAction keys, or the write
// runs past the array.
KeyBindings::KeyList List(std::initializer_list<Key> keys) {
  KeyBindings::KeyList l;
  for (Key k : keys) l.keys[l.count++] = k;
  return l;
}

}  // namespace

// None is refused first, so an unmapped key never counts as bound.
bool KeyBindings::KeyList::Contains(Key k) const { return k != Key::None && std::find(begin(), end(), k) != end(); }

KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  auto set = [&b](InputAction a, std::initializer_list<Key> keys) { b.lists_[static_cast<size_t>(a)] = List(keys); };
  set(InputAction::Left, {Key::Left, Key::A, Key::GamepadDpadLeft});
  set(InputAction::Right, {Key::Right, Key::D, Key::GamepadDpadRight});
  set(InputAction::Up, {Key::Up, Key::W, Key::GamepadDpadUp});
  set(InputAction::Down, {Key::Down, Key::S, Key::GamepadDpadDown});
  // Space first: scripts that tap "Jump" press it, and the keyboard adapter starts jumps on it.
  set(InputAction::Jump, {Key::Space, Key::W, Key::Up, Key::GamepadSouth});
  set(InputAction::Pause, {Key::Escape, Key::P, Key::GamepadStart});
  set(InputAction::Submit, {Key::Return, Key::Space, Key::GamepadSouth});
  set(InputAction::Cancel, {Key::Escape, Key::Backspace, Key::GamepadEast});
  return b;
}

Key KeyBindings::Primary(InputAction action) const {
  const KeyList& l = keys(action);
  return l.count ? l.keys[0] : Key::None;
}

std::string_view KeyBindings::ActionName(InputAction action) {
  auto i = static_cast<size_t>(action);
  return i < kActionNames.size() ? kActionNames[i] : std::string_view();
}

// Leaves out untouched when nothing matches, so callers must test the result before using it.
bool KeyBindings::ActionFromName(std::string_view name, InputAction& out) {
  for (size_t i = 0; i < kActionNames.size(); ++i)
    if (SameName(kActionNames[i], name)) {
      out = static_cast<InputAction>(i);
      return true;
    }
  return false;
}

bool KeyBindings::Parse(std::string_view text, KeyBindings& out, std::string& error) {
  // Set before anything can fail, so every early return leaves the caller with a complete table.
  out = Defaults();
  nlohmann::json j;
  if (!JsonInput::Parse(text, j, error)) return false;
  if (!j.is_object()) {
    error = "not an object of actions and their keys";
    return false;
  }
  // Edits go into a separate copy, so an error in the third action cannot leave the first two
  // changed in out.
  KeyBindings parsed = Defaults();
  for (const auto& [name, value] : j.items()) {
    InputAction action;
    if (!ActionFromName(name, action)) {
      error = "unknown action '" + name + "' (Left, Right, Up, Down, Jump, Pause, Submit or Cancel)";
      return false;
    }
    // The limit counts entries before duplicates are dropped, and it is what keeps the writes to
    // list.keys below in bounds.
    if (!value.is_array() || value.empty() || value.size() > kMaxKeysPerAction) {
      error = "'" + name + "' must be a list of 1 to " + std::to_string(kMaxKeysPerAction) + " key names, not " +
              JsonInput::Excerpt(value);
      return false;
    }
    KeyList list;
    for (size_t i = 0; i < value.size(); ++i) {
      const auto& entry = value[i];
      // An entry that is not a string becomes None and so takes the same refusal as an unknown
      // name.
      Key k = entry.is_string() ? KeyFromName(entry.get_ref<const std::string&>()) : Key::None;
      if (k == Key::None) {
        error = "'" + name + "'[" + std::to_string(i) + "]: " + JsonInput::Excerpt(entry) + " is not a key name";
        return false;
      }
      // Repeats are skipped and order is kept: ["a", "A", "left"] gives two keys, with A as the
      // primary one.
      if (!list.Contains(k)) list.keys[list.count++] = k;
    }
    parsed.lists_[static_cast<size_t>(action)] = list;
  }
  out = parsed;
  return true;
}

KeyBindings KeyBindings::Load(const std::string& path, Log& log) {
  std::string text, error;
  switch (JsonInput::ReadFile(path, text, error, kMaxFileBytes)) {
    case JsonInput::ReadResult::Missing:
      return Defaults();
    case JsonInput::ReadResult::Refused:
      log.Warning("key bindings " + path + ": " + error + "; using the default keys");
      return Defaults();
    case JsonInput::ReadResult::Ok:
      break;
  }
  KeyBindings b;
  // No separate fallback is needed, as a failed Parse has already set b to the defaults.
  if (!Parse(text, b, error)) log.Warning("key bindings " + path + ": " + error + "; using the default keys");
  return b;
}

std::string KeyBindings::ToJson() const {
  std::string s = "{\n";
  for (size_t a = 0; a < lists_.size(); ++a) {
    s += "  \"" + std::string(kActionNames[a]) + "\": [";
    for (size_t i = 0; i < lists_[a].count; ++i) {
      if (i) s += ", ";
      // dump() adds the quotes and escapes; the backslash key's name would otherwise break the
      // JSON.
      s += nlohmann::json(std::string(KeyName(lists_[a].keys[i]))).dump();
    }
    s += a + 1 < lists_.size() ? "],\n" : "]\n";
  }
  return s + "}\n";
}

}  // namespace bv
