// The player's bindings file: what it may say, and that anything wrong leaves the default keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"

namespace bv {
namespace {

TEST(KeyBindings, AFileReplacesTheActionsItNamesAndAnythingWrongKeepsTheDefaults) {
  // Parsing is all or nothing: in the "hyperspace" row the valid "Left" entry is dropped too,
  // because "Jump" after it is bad. Actions that a good file leaves out keep their default keys,
  // and both action and key names ignore case.
  struct Case {
    const char* text;
    Key jumpFirst;          // Primary(Jump) after parsing
    Key leftFirst;          // Primary(Left)
    const char* errorPart;  // nullptr: accepted
  } cases[] = {
      {R"({})", Key::Space, Key::Left, nullptr},
      {R"({"Jump": ["gamepad south", "k"], "left": ["j"]})", Key::GamepadSouth, Key::J, nullptr},
      {R"(// comments are allowed
          {"Pause": ["Escape", "escape", "f1"]})",
       Key::Space, Key::Left, nullptr},
      {R"({"Jump": ["space"],)", Key::Space, Key::Left, "parse error"},
      {R"(["space"])", Key::Space, Key::Left, "not an object"},
      {R"({"Fly": ["f"]})", Key::Space, Key::Left, "unknown action 'Fly'"},
      {R"({"Left": ["j"], "Jump": ["hyperspace"]})", Key::Space, Key::Left, "'Jump'[0]"},
      {R"({"Jump": []})", Key::Space, Key::Left, "list of 1 to 8"},
      {R"({"Jump": "space"})", Key::Space, Key::Left, "list of 1 to 8"},
      {R"({"Jump": [32]})", Key::Space, Key::Left, "is not a key name"},
      {R"({"Jump": ["a","b","c","d","e","f","g","h","i"]})", Key::Space, Key::Left, "list of 1 to 8"},
  };
  for (const Case& c : cases) {
    // Starts from the default keys in each round, so a rejected text must leave Space and Left as
    // the primary keys.
    KeyBindings b;
    std::string error;
    EXPECT_EQ(KeyBindings::Parse(c.text, b, error), c.errorPart == nullptr) << c.text << ": " << error;
    if (c.errorPart) {
      // Looks for a fragment, so the wording around it may change, but the action or the kind of
      // mistake has to stay in the message.
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << ": " << error;
    }
    EXPECT_EQ(b.Primary(InputAction::Jump), c.jumpFirst) << c.text;
    EXPECT_EQ(b.Primary(InputAction::Left), c.leftFirst) << c.text;
  }
  KeyBindings dup;
  std::string error;
  ASSERT_TRUE(KeyBindings::Parse(R"({"Pause": ["Escape", "escape", "f1"]})", dup, error));
  // "Escape" and "escape" are one key, which leaves Escape and F1.
  EXPECT_EQ(dup.keys(InputAction::Pause).count, 2u) << "a key named twice counts once";

  // The defaults written out read back as they were.
  const KeyBindings defaults = KeyBindings::Defaults();
  KeyBindings round;
  ASSERT_TRUE(KeyBindings::Parse(defaults.ToJson(), round, error)) << error;
  for (int a = 0; a < kInputActionCount; ++a) {
    auto action = static_cast<InputAction>(a);
    const auto& want = defaults.keys(action);
    const auto& got = round.keys(action);
    // The form of std::equal with both end iterators also fails on different lengths, so a key
    // lost or added on the way through JSON is noticed, as is a changed order.
    EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin(), got.end())) << KeyBindings::ActionName(action);
  }
}

TEST(KeyBindings, LoadWarnsOnceForABadFileAndIsQuietWithoutOne) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that happen at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("bv-bindings-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Log log;
  log.KeepHistory(true);
  // Having no bindings file is the normal case for a player who changed nothing, so it gives the
  // defaults without a warning.
  KeyBindings b = KeyBindings::Load((dir / "missing.json").string(), log);
  EXPECT_EQ(b.Primary(InputAction::Pause), Key::Escape);
  EXPECT_TRUE(log.History().empty());

  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before Load reads it.
  std::ofstream((dir / "bad.json").string()) << R"({"Jump": ["nope"]})";
  b = KeyBindings::Load((dir / "bad.json").string(), log);
  // An ASSERT, because the lines below index the first entry.
  ASSERT_EQ(log.History().size(), 1u);
  EXPECT_NE(log.History()[0].find("bad.json"), std::string::npos) << log.History()[0];
  EXPECT_NE(log.History()[0].find("using the default keys"), std::string::npos) << log.History()[0];
  EXPECT_EQ(b.Primary(InputAction::Jump), Key::Space);

  // The path exists but cannot be read as a bindings file, so unlike the missing one it earns a
  // warning. The history keeps growing, hence 2 below: one for bad.json and one for this.
  fs::create_directories(dir / "dir.json");  // not a file at all
  b = KeyBindings::Load((dir / "dir.json").string(), log);
  EXPECT_EQ(log.History().size(), 2u);
  fs::remove_all(dir);
}

TEST(KeyBindings, InputPlaysByTheBindingsButScriptsKeepTheDefaultKeys) {
  Input input;
  KeyBindings b;
  std::string error;
  ASSERT_TRUE(KeyBindings::Parse(R"({"Left": ["j"], "Right": ["l"], "Jump": ["k"]})", b, error)) << error;
  input.setBindings(b);
  input.FeedKey(Key::J, true);
  input.FeedKey(Key::K, true);
  input.BeginFrame(0.1);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  input.FeedKey(Key::J, false);
  // A file's list replaces the default keys and does not add to them. With J released and A held,
  // the axis would read -1 if A still counted as left.
  input.FeedKey(Key::A, true);  // no longer a left key
  input.BeginFrame(0.2);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  // ResolveKeyOrButton is static, so it cannot see the bindings set on this Input. "Jump" resolves
  // to the default Space although K is what makes this player jump.
  EXPECT_EQ(Input::ResolveKeyOrButton("Jump"), Key::Space);
}

}  // namespace
}  // namespace bv
