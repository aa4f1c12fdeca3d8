/*
 * Gathers the state of a world at the moment of the call into one JSON object: its clock, its
 * player, the counters of the run and the stored keys. The player block is left out when the world
 * has no PlayerMovement, and RewardedParams when none is set, so a reader must test for both; the
 * run and store blocks are there in either case.
 */
#include "app/RunReport.h"

#include "game/flow/Static.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/KeyValueStore.h"

namespace bv::app {

nlohmann::json BuildRunReport(World& world) {
  nlohmann::json r;
  r["scene"] = world.sceneName();
  r["gameTime"] = world.time().time();
  r["realTime"] = world.time().unscaledTime();
  r["frames"] = world.time().frameCount();
  r["timeScale"] = world.time().timeScale();

  if (PlayerMovement* pm = world.FindComponent<PlayerMovement>(true)) {
    nlohmann::json p;
    Vector3 pos = pm->transform().position();
    p["position"] = {pos.x, pos.y, pos.z};
    // A player without a body reports a default vector, so the velocity key does not depend on it.
    Vector2 v = pm->rigidBody ? pm->rigidBody->velocity() : Vector2{};
    p["velocity"] = {v.x, v.y};
    p["isOnGround"] = pm->isOnGround;
    p["isJumping"] = pm->isJumping;
    p["isHanging"] = pm->isHanging;
    p["isInAir"] = pm->isInAir;
    p["isClimbingUp"] = pm->isClimbingUp;
    p["isMonkeybarTravelling"] = pm->isMonkeybarTravelling;
    p["stopUpdates"] = pm->stopUpdates;
    p["isDead"] = pm->isDead;
    p["isHangingToClimbUp"] = pm->isHangingToClimbUp;
    p["zoomIn"] = pm->zoomIn;
    p["direction"] = pm->direction;
    p["jumpCount"] = pm->jumpCount;
    Vector3 g = pm->lastGroundPosition;
    p["lastGroundPosition"] = {g.x, g.y, g.z};
    r["player"] = p;
  }

  nlohmann::json run;
  run["CurrentCoins"] = Static::CurrentCoins;
  run["CoinsAtStart"] = Static::CoinsAtStart;
  run["LevelCount"] = Static::LevelCount;
  run["isRestartLevel"] = Static::isRestartLevel;
  // Written as the enum's number: reordering its values changes what existing report checks
  // compare.
  run["adType"] = static_cast<int>(Static::adType);
  if (Static::RewardedParams) run["RewardedParams"] = *Static::RewardedParams;
  r["run"] = run;

  // Made an object explicitly because a default json value is null: an empty or absent store is
  // then written as {} instead.
  nlohmann::json stored = nlohmann::json::object();
  if (const KeyValueStore* store = world.Service<KeyValueStore>())
    for (const auto& [key, value] : store->All()) stored[key] = value;
  r["store"] = stored;
  return r;
}

}  // namespace bv::app
