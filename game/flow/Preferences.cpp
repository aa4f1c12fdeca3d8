#include "game/flow/Preferences.h"

#include <charconv>

#include "platform/store/KeyValueStore.h"

namespace bv {

namespace {

int Read(std::string_view key, int defaultValue) {
  return KeyValueStore::Current().GetInt(key, defaultValue);
}

void Write(std::string_view key, int value) { KeyValueStore::Current().SetInt(key, value); }

// "CharacterUnlocked" + index, built on the stack so the shop's per-outfit reads allocate nothing.
class UnlockKey {
 public:
  explicit UnlockKey(int characterIndex) {
    const auto prefix = Preferences::CharacterUnlockedKey;
    prefix.copy(text_, prefix.size());
    auto [end, ec] = std::to_chars(text_ + prefix.size(), text_ + sizeof(text_), characterIndex);
    length_ = ec == std::errc() ? static_cast<std::size_t>(end - text_) : prefix.size();
  }
  std::string_view View() const { return {text_, length_}; }

 private:
  char text_[Preferences::CharacterUnlockedKey.size() + 12];  // room for "-2147483648"
  std::size_t length_ = 0;
};

}  // namespace

int Preferences::Coins() { return Read(CoinsKey, 0); }
void Preferences::SetCoins(int value) { Write(CoinsKey, value); }

int Preferences::MusicState() { return Read(MusicKey, 1); }
void Preferences::SetMusicState(int value) { Write(MusicKey, value); }

int Preferences::SoundState() { return Read(SoundKey, 1); }
void Preferences::SetSoundState(int value) { Write(SoundKey, value); }

int Preferences::Level() { return Read(LevelKey, 0); }
void Preferences::SetLevel(int value) { Write(LevelKey, value); }

int Preferences::LevelNumber() { return Read(LevelNumberKey, 1); }
void Preferences::SetLevelNumber(int value) { Write(LevelNumberKey, value); }

int Preferences::CurrentLevel() { return Read(CurrentLevelKey, 0); }
void Preferences::SetCurrentLevel(int value) { Write(CurrentLevelKey, value); }

int Preferences::FirstTimeStart() { return Read(FirstTimeStartKey, 1); }
void Preferences::SetFirstTimeStart(int value) { Write(FirstTimeStartKey, value); }

int Preferences::CharacterSelected() { return Read(CharacterSelectedKey, 0); }
void Preferences::SetCharacterSelected(int value) { Write(CharacterSelectedKey, value); }

int Preferences::GetCharacterUnlockStatus(int characterIndex) {
  return Read(UnlockKey(characterIndex).View(), 0);
}

void Preferences::SetCharacterUnlockStatus(int characterIndex) {
  Write(UnlockKey(characterIndex).View(), 1);
}

}  // namespace bv
