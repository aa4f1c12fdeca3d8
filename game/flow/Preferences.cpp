/*
 * Stores the game's progress as integers under string keys. Each getter hands its key and its own
 * default to Read, each setter hands its value to Write, and these two helpers alone look up the
 * store and cope with its absence. Unlock flags take the same route, with a key that UnlockKey
 * assembles for the index.
 */
#include "game/flow/Preferences.h"

#include <charconv>

#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

namespace bv {

namespace {

int Read(const World& world, std::string_view key, int defaultValue) {
  const KeyValueStore* store = world.Service<KeyValueStore>();
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}

// Nothing reports a dropped write, so without a store a value just set reads back as its default.
void Write(World& world, std::string_view key, int value) {
  if (KeyValueStore* store = world.Service<KeyValueStore>()) store->SetInt(key, value);
}

// "CharacterUnlocked" + index, built on the stack so the shop's per-outfit reads allocate nothing.
class UnlockKey {
 public:
  // to_chars writes no terminator and returns the end of the digits, so the length comes from that
  // pointer: index 12 gives 17 prefix characters plus 2 digits, 19 in all.
  explicit UnlockKey(int characterIndex) {
    const auto prefix = Preferences::CharacterUnlockedKey;
    prefix.copy(text_, prefix.size());
    auto [end, ec] = std::to_chars(text_ + prefix.size(), text_ + sizeof(text_), characterIndex);
    length_ = ec == std::errc() ? static_cast<std::size_t>(end - text_) : prefix.size();
  }
  // The view points into this object's own buffer and must not outlive it. The temporaries below
  // last until the end of the full expression, so Read and Write finish first.
  std::string_view View() const { return {text_, length_}; }

 private:
  // 17 prefix characters plus 12 make 29; the longest 32-bit index takes 11.
  char text_[Preferences::CharacterUnlockedKey.size() + 12];  // room for "-2147483648"
  std::size_t length_ = 0;
};

}  // namespace

int Preferences::Coins(const World& world) { return Read(world, CoinsKey, 0); }
void Preferences::SetCoins(World& world, int value) { Write(world, CoinsKey, value); }

int Preferences::MusicState(const World& world) { return Read(world, MusicKey, 1); }
void Preferences::SetMusicState(World& world, int value) { Write(world, MusicKey, value); }

int Preferences::SoundState(const World& world) { return Read(world, SoundKey, 1); }
void Preferences::SetSoundState(World& world, int value) { Write(world, SoundKey, value); }

int Preferences::Level(const World& world) { return Read(world, LevelKey, 0); }
void Preferences::SetLevel(World& world, int value) { Write(world, LevelKey, value); }

int Preferences::LevelNumber(const World& world) { return Read(world, LevelNumberKey, 1); }
void Preferences::SetLevelNumber(World& world, int value) { Write(world, LevelNumberKey, value); }

int Preferences::CurrentLevel(const World& world) { return Read(world, CurrentLevelKey, 0); }
void Preferences::SetCurrentLevel(World& world, int value) { Write(world, CurrentLevelKey, value); }

int Preferences::FirstTimeStart(const World& world) { return Read(world, FirstTimeStartKey, 1); }
void Preferences::SetFirstTimeStart(World& world, int value) { Write(world, FirstTimeStartKey, value); }

int Preferences::CharacterSelected(const World& world) { return Read(world, CharacterSelectedKey, 0); }
void Preferences::SetCharacterSelected(World& world, int value) { Write(world, CharacterSelectedKey, value); }

int Preferences::GetCharacterUnlockStatus(const World& world, int characterIndex) {
  return Read(world, UnlockKey(characterIndex).View(), 0);
}

void Preferences::SetCharacterUnlockStatus(World& world, int characterIndex) {
  Write(world, UnlockKey(characterIndex).View(), 1);
}

}  // namespace bv
