#include "game/flow/Static.h"

namespace bv {

std::int32_t Static::CurrentCoins = 0;
std::int32_t Static::CoinsAtStart = 0;
std::int32_t Static::LevelCount = 20;
bool Static::isRestartLevel = false;
Static::RewardAd Static::adType = Static::RewardAd::Admob;
std::optional<std::map<std::string, std::string>> Static::RewardedParams;

void Static::ResetToInitialValues() {
  CurrentCoins = 0;
  CoinsAtStart = 0;
  LevelCount = 20;
  isRestartLevel = false;
  adType = RewardAd::Admob;
  RewardedParams.reset();
}

}  // namespace bv
