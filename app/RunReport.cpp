#include "app/RunReport.h"

#include "platform/core/World.h"

namespace bv::app {

nlohmann::json BuildRunReport(World& world) {
  nlohmann::json r;
  r["scene"] = world.sceneName();
  r["gameTime"] = world.time().time();
  r["realTime"] = world.time().unscaledTime();
  r["frames"] = world.time().frameCount();
  r["timeScale"] = world.time().timeScale();
  return r;
}

}  // namespace bv::app
