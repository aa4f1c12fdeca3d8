#include "game/flow/Static.h"

#include "platform/core/Log.h"

namespace bv {

std::int32_t Static::CurrentCoins = 0;
std::int32_t Static::CoinsAtStart = 0;
std::int32_t Static::LevelCount = 20;
bool Static::isRestartLevel = false;
bool Static::isLevelSelected = false;
Static::RewardAd Static::adType = Static::RewardAd::Admob;
std::optional<std::map<std::string, std::string>> Static::RewardedParams;

namespace {
void LogProgression(std::string_view prefix, std::string_view gamemode, std::int32_t level, Log& log) {
  std::string line(prefix);
  line += gamemode;
  line += ":Level ";
  line += std::to_string(level);
  log.Info(line);
}
}  // namespace

void Static::GA_LevelStartEvent(std::string_view Gamemode, std::int32_t Level, Log& log) {
  LogProgression("StartEvent:", Gamemode, Level, log);
}
void Static::GA_LevelCompleteEvent(std::string_view Gamemode, std::int32_t Level, Log& log) {
  LogProgression("CompleteEvent:", Gamemode, Level, log);
}
void Static::GA_LevelFailedEvent(std::string_view Gamemode, std::int32_t Level, Log& log) {
  LogProgression("FailedEvent:", Gamemode, Level, log);
}
void Static::GA_RewardedEvent(std::string_view) {}

void Static::ResetToInitialValues() {
  CurrentCoins = 0;
  CoinsAtStart = 0;
  LevelCount = 20;
  isRestartLevel = false;
  isLevelSelected = false;
  adType = RewardAd::Admob;
  RewardedParams.reset();
}

}  // namespace bv
