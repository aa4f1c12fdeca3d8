#include "app/RunReport.h"

#include "game/flow/Static.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

namespace bv::app {

nlohmann::json BuildRunReport(World& world) {
  nlohmann::json r;
  r["scene"] = world.sceneName();
  r["gameTime"] = world.time().time();
  r["realTime"] = world.time().unscaledTime();
  r["frames"] = world.time().frameCount();
  r["timeScale"] = world.time().timeScale();

  nlohmann::json run;
  run["CurrentCoins"] = Static::CurrentCoins;
  run["CoinsAtStart"] = Static::CoinsAtStart;
  run["LevelCount"] = Static::LevelCount;
  run["isRestartLevel"] = Static::isRestartLevel;
  run["adType"] = static_cast<int>(Static::adType);
  if (Static::RewardedParams) run["RewardedParams"] = *Static::RewardedParams;
  r["run"] = run;

  nlohmann::json stored = nlohmann::json::object();
  for (const auto& [key, value] : KeyValueStore::Current().All()) stored[key] = value;
  r["store"] = stored;
  return r;
}

}  // namespace bv::app
