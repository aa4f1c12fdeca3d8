/*
 * Holds the run's shared values and reports level progress. The three level events differ only in
 * status and log prefix and leave the rest to Progression, while the interstitial hooks just write
 * to the log they are given.
 */
#include "game/flow/Static.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/ProgressionAnalyticsSdk.h"

namespace bv {

// ResetToInitialValues repeats these initial values by hand, so a changed value or a new field has
// to be entered in both places.
std::int32_t Static::CurrentCoins = 0;
std::int32_t Static::CoinsAtStart = 0;
std::int32_t Static::LevelCount = 20;
bool Static::isRestartLevel = false;
bool Static::isLevelSelected = false;
Static::RewardAd Static::adType = Static::RewardAd::Admob;
std::optional<std::map<std::string, std::string>> Static::RewardedParams;

namespace {
// A start with gamemode "Classic" and level 3 sends "Classic" and "Level3", then logs
// "StartEvent:Classic:Level 3"; only the log text has a space before the number.
void Progression(ProgressionStatus status, std::string_view prefix, std::string_view gamemode, std::int32_t level,
                 World& world) {
  if (auto* sdk = world.Service<ProgressionAnalyticsSdk>())
    sdk->AddProgressionEvent(status, std::string(gamemode), "Level" + std::to_string(level));
  std::string line(prefix);
  line += gamemode;
  line += ":Level ";
  line += std::to_string(level);
  world.log().Info(line);
}
}  // namespace

void Static::GA_LevelStartEvent(std::string_view Gamemode, std::int32_t Level, World& world) {
  Progression(ProgressionStatus::Start, "StartEvent:", Gamemode, Level, world);
}
void Static::GA_LevelCompleteEvent(std::string_view Gamemode, std::int32_t Level, World& world) {
  Progression(ProgressionStatus::Complete, "CompleteEvent:", Gamemode, Level, world);
}
void Static::GA_LevelFailedEvent(std::string_view Gamemode, std::int32_t Level, World& world) {
  Progression(ProgressionStatus::Fail, "FailedEvent:", Gamemode, Level, world);
}
void Static::GA_InterstitialEventMaxSDK(Log& log) { log.Info("Interstitial_Seen:MaxSDK"); }
void Static::GA_InterstitialEventAdMob(Log& log) { log.Info("Interstitial_Seen:AdMob"); }
void Static::GA_RewardedEvent(std::string_view) {}

void Static::ResetToInitialValues() {
  CurrentCoins = 0;
  CoinsAtStart = 0;
  LevelCount = 20;
  isRestartLevel = false;
  isLevelSelected = false;
  adType = RewardAd::Admob;
  // Leaves the optional without a value, not holding an empty map, which is the state before the
  // first reward.
  RewardedParams.reset();
}

}  // namespace bv
