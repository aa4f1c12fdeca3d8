#pragma once
// Typed accessors over the keys of the game's core progress. Stateless: every call reads or writes
// the world's KeyValueStore service at once, nothing is cached. With no store provided reads give
// the defaults and writes are dropped.
//
// Each property is a pair of static functions taking the world first: `Coins(world())` reads,
// `SetCoins(world(), value)` writes. Writes
// store the value unchanged (no clamping, no validation); stored values are outside input, so the
// code that uses one as an index checks its range.
//
// Defaults of an absent key: Coins 0, MusicState 1, SoundState 1, Level 0, LevelNumber 1,
// CurrentLevel 0, FirstTimeStart 1, CharacterSelected 0, CharacterUnlocked<n> 0.
// MusicState and SoundState count any non-zero value as on.
//
// The few other keys ("SelectedSkin", "AdsStop", "Audio", "AppOpenFirstTime", "B") belong to the
// components that use them and go through world.Service<KeyValueStore>() directly.
#include <string_view>

namespace bv {

class World;

class Preferences {
 public:
  Preferences() = delete;

  static constexpr std::string_view CoinsKey = "Coins";
  static constexpr std::string_view MusicKey = "MusicState";
  static constexpr std::string_view SoundKey = "SoundState";
  static constexpr std::string_view LevelKey = "Level";
  static constexpr std::string_view LevelNumberKey = "LevelNumber";
  static constexpr std::string_view CurrentLevelKey = "CurrentLevel";
  static constexpr std::string_view FirstTimeStartKey = "FirstTimeStart";
  // Prefix of the per-outfit key: "CharacterUnlocked" then the index in plain decimal
  // (CharacterUnlocked0, CharacterUnlocked12).
  static constexpr std::string_view CharacterUnlockedKey = "CharacterUnlocked";
  static constexpr std::string_view CharacterSelectedKey = "CharacterSelected";

  // Coin bank.
  static int Coins(const World& world);
  static void SetCoins(World& world, int value);
  // Music switch, 1 on / 0 off.
  static int MusicState(const World& world);
  static void SetMusicState(World& world, int value);
  // Sound-effects switch, 1 on / 0 off.
  static int SoundState(const World& world);
  static void SetSoundState(World& world, int value);
  // Index of the furthest level unlocked; one past the last level once all are finished.
  static int Level(const World& world);
  static void SetLevel(World& world, int value);
  // Level number shown to the player, from 1, unbounded.
  static int LevelNumber(const World& world);
  static void SetLevelNumber(World& world, int value);
  // Index of the level asset the next Game scene plays.
  static int CurrentLevel(const World& world);
  static void SetCurrentLevel(World& world, int value);
  // 1 until the loading screen has once sent the player straight into play.
  static int FirstTimeStart(const World& world);
  static void SetFirstTimeStart(World& world, int value);
  // Index of the outfit the player character wears.
  static int CharacterSelected(const World& world);
  static void SetCharacterSelected(World& world, int value);

  // Owned outfits: non-zero means owned. Set only ever writes 1; nothing locks an outfit again.
  static int GetCharacterUnlockStatus(const World& world, int characterIndex);
  static void SetCharacterUnlockStatus(World& world, int characterIndex);
};

}  // namespace bv
