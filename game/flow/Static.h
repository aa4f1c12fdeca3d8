#pragma once
// Run state: process-wide values that survive scene loads and are never stored. They start at
// their initial values when the process starts; whatever is pending when it ends is lost.
// Read and written directly by the controllers that own each step of a level attempt.
//
// The analytics calls live here too: the run state has no world of its own, so the callers pass
// theirs, whose progression-analytics service receives the events (none provided: only the log
// lines are written).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bv {

class Log;
class World;

class Static {
 public:
  Static() = delete;

  // Network credited with the last rewarded advertisement.
  enum class RewardAd : std::int32_t { Admob = 0, Max = 1 };

  // Coins picked up in the current level attempt; banked into "Coins" when the attempt ends.
  static std::int32_t CurrentCoins;  // 0
  // Bank total the level-complete coin counter counts up from.
  static std::int32_t CoinsAtStart;  // 0
  // Buttons offered by level selection; independent of how many level assets exist.
  static std::int32_t LevelCount;  // 20
  // Set by the restart button so the next Game scene replays the same level; cleared by the
  // level loader.
  static bool isRestartLevel;  // false
  // Set by a level button of level selection so the next Game scene plays the level picked even
  // once all levels are finished (where the start button's level is drawn); cleared by the level
  // loader.
  static bool isLevelSelected;  // false
  static RewardAd adType;       // Admob
  // Parameters of the last reward granted, replaced as a whole: one entry whose key and value are
  // both the reward's label ("DoubleCoins", "GameplaySkin", "ShopSkin"). Absent until the first.
  static std::optional<std::map<std::string, std::string>> RewardedParams;

  // Progression events; Level is the 1-based number of the loaded level asset.
  // Each sends its progression event (first level Gamemode, second "Level" + Level) and then logs
  // "StartEvent:" / "CompleteEvent:" / "FailedEvent:" + Gamemode + ":Level " + Level.
  static void GA_LevelStartEvent(std::string_view Gamemode, std::int32_t Level, World& world);
  static void GA_LevelCompleteEvent(std::string_view Gamemode, std::int32_t Level, World& world);
  static void GA_LevelFailedEvent(std::string_view Gamemode, std::int32_t Level, World& world);
  // Interstitial-seen hooks of the two ad networks: a log line each, no event.
  static void GA_InterstitialEventMaxSDK(Log& log);
  static void GA_InterstitialEventAdMob(Log& log);
  // Takes the reward's name and sends nothing.
  static void GA_RewardedEvent(std::string_view reward);

  // Puts every field back to its initial value. The game never calls it (the values last the
  // whole process); tests and tools that run several attempts in one process do.
  static void ResetToInitialValues();
};

}  // namespace bv
