/*
 * Checks that player settings go through Preferences to a key-value store under fixed key texts,
 * and that the Static globals can be put back to their starting values. One table of keys,
 * defaults and accessor pairs drives the default, round-trip and no-store tests, so a row added
 * there is covered by all three. The accessors get nothing but a World and reach the store through
 * it, which is why the fixture has to provide the store before a test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace bv {
namespace {

struct Property {
  const char* key;
  int defaultValue;
  int (*get)(const World&);
  void (*set)(World&, int);
};

// The key texts are what saved data is found by, so changing one here means old values are no
// longer read. Rows with default 1 also prove that a missing key gives the property's own default
// and not plain 0.
const Property kProperties[] = {
    {"Coins", 0, &Preferences::Coins, &Preferences::SetCoins},
    {"MusicState", 1, &Preferences::MusicState, &Preferences::SetMusicState},
    {"SoundState", 1, &Preferences::SoundState, &Preferences::SetSoundState},
    {"Level", 0, &Preferences::Level, &Preferences::SetLevel},
    {"LevelNumber", 1, &Preferences::LevelNumber, &Preferences::SetLevelNumber},
    {"CurrentLevel", 0, &Preferences::CurrentLevel, &Preferences::SetCurrentLevel},
    {"FirstTimeStart", 1, &Preferences::FirstTimeStart, &Preferences::SetFirstTimeStart},
    {"CharacterSelected", 0, &Preferences::CharacterSelected, &Preferences::SetCharacterSelected},
};

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Provide(store.get()); }

  // Declaration order matters: the store opens inside dir and uses log, and the world holds a
  // plain pointer to the store. Destruction runs in reverse, so the world goes first and the
  // directory last.
  test::TempDir dir;
  Log log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(dir.Path(), log);
  World world{log};
};

TEST_F(PreferencesTest, FreshPlayerSeesTheDefaults) {
  for (const auto& p : kProperties) EXPECT_EQ(p.get(world), p.defaultValue) << p.key;
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world, 0), 0);
  EXPECT_TRUE(store->All().empty());  // reading writes nothing
}

TEST_F(PreferencesTest, EachPropertyLandsUnderItsExactKeyText) {
  // Values count up from 100, one per property, so two setters writing to each other's key would
  // show up as a mismatch.
  int value = 100;
  std::vector<std::pair<std::string, std::int64_t>> expected;
  for (const auto& p : kProperties) {
    p.set(world, value);
    EXPECT_EQ(p.get(world), value) << p.key;
    expected.emplace_back(p.key, value++);
  }
  Preferences::SetCharacterUnlockStatus(world, 0);
  Preferences::SetCharacterUnlockStatus(world, 12);
  expected.emplace_back("CharacterUnlocked0", 1);
  expected.emplace_back("CharacterUnlocked12", 1);
  // Rows are compared as an ordered list. Keys are unique, so the sort is decided by key text
  // alone: "CharacterUnlocked0" comes before "CharacterUnlocked12".
  std::sort(expected.begin(), expected.end());
  // The store is still open here, so the writes must already be in the file without a close.
  EXPECT_EQ(test::RawRows(store->FilePath()), expected);
}

TEST_F(PreferencesTest, UnlockKeysDoNotShareAPrefix) {
  Preferences::SetCharacterUnlockStatus(world, 12);
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world, 12), 1);
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world, 1), 0);
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world, 120), 0);
  // Out-of-range indexes from content or the file are still just keys.
  Preferences::SetCharacterUnlockStatus(world, -2147483647 - 1);
  EXPECT_TRUE(store->HasKey("CharacterUnlocked-2147483648"));
  // Callers count any non-zero value as owned, so a stray value is passed through.
  store->SetInt("CharacterUnlocked3", 7);
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world, 3), 7);
}

TEST_F(PreferencesTest, SwitchValuesOtherThanZeroAndOneAreStoredUnchanged) {
  for (int value : {2, -1, 2147483647}) {
    Preferences::SetMusicState(world, value);
    // Negating 2147483647 still fits an int; the lowest int in the list would overflow here.
    Preferences::SetSoundState(world, -value);
    EXPECT_EQ(Preferences::MusicState(world), value);
    EXPECT_EQ(Preferences::SoundState(world), -value);
    EXPECT_EQ(store->GetInt("MusicState", 0), value);
  }
}

TEST_F(PreferencesTest, LevelMayPassTheLastLevelIndex) {
  Preferences::SetLevel(world, 25);  // all levels of a 25-level game finished
  EXPECT_EQ(Preferences::Level(world), 25);
}

TEST(PreferencesWithoutStore, ReadsDefaultsAndDropsWrites) {
  Log log;
  World world(log);
  // No store was provided, so this write has nowhere to go, and Coins must read 0 below, not 500.
  Preferences::SetCoins(world, 500);
  Preferences::SetCharacterUnlockStatus(world, 4);
  for (const auto& p : kProperties) EXPECT_EQ(p.get(world), p.defaultValue) << p.key;
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(world, 4), 0);
}

TEST(StaticTest, ResetRestoresTheProcessStartValues) {
  // Each field gets a value other than its initial one, so a field the reset forgets fails its
  // check.
  Static::CurrentCoins = 40;
  Static::CoinsAtStart = 7;
  Static::LevelCount = 3;
  Static::isRestartLevel = true;
  Static::adType = Static::RewardAd::Max;
  Static::RewardedParams = std::map<std::string, std::string>{{"DoubleCoins", "DoubleCoins"}};
  Static::ResetToInitialValues();
  EXPECT_EQ(Static::CurrentCoins, 0);
  EXPECT_EQ(Static::CoinsAtStart, 0);
  EXPECT_EQ(Static::LevelCount, 20);
  EXPECT_FALSE(Static::isRestartLevel);
  EXPECT_EQ(Static::adType, Static::RewardAd::Admob);
  EXPECT_FALSE(Static::RewardedParams.has_value());
  static_assert(static_cast<std::int32_t>(Static::RewardAd::Admob) == 0);
  static_assert(static_cast<std::int32_t>(Static::RewardAd::Max) == 1);
}

}  // namespace
}  // namespace bv
