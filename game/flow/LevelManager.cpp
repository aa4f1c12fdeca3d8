/*
 * Keeps one respawn position and moves the player character to it. Start fetches the character
 * from GameManager, StartAt settles the first position, and each later respawn uses whatever
 * lastCheckpoint holds by then.
 */
#include "game/flow/LevelManager.h"

#include "game/flow/GameManager.h"
#include "game/level/PortalEnd.h"
#include "game/level/PortalStart.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"

namespace bv {

BV_DEFINE_COMPONENT(LevelManager)

void LevelManager::Describe(TypeBuilder<LevelManager>& t) {
  t.Order(-100);
  t.Field("portalStart", &LevelManager::portalStart);
  t.Field("portalEnd", &LevelManager::portalEnd);
  t.Field("lastCheckpoint", &LevelManager::lastCheckpoint);
  t.Operation("RespawnAtLastCheckPoint", &LevelManager::RespawnAtLastCheckPoint);
}

void LevelManager::Awake() { ClaimInstanceSlot(instance, *this, SecondCopy::DestroyObjectNow); }

void LevelManager::Start() {
  playerMovement = GameManager::instance ? GameManager::instance->playerMovement : Ref<PlayerMovement>();
}

void LevelManager::StartAt(Vector3 portalPoint) {
  // A launch start goes into lastCheckpoint itself, so deaths before the first checkpoint return
  // there too, not to the portal.
  lastCheckpoint = launchStart.value_or(portalPoint);
  RespawnAtLastCheckPoint();
}

void LevelManager::RespawnAtLastCheckPoint() {
  if (PlayerMovement* player = playerMovement.get()) player->transform().setPosition(lastCheckpoint);
}

}  // namespace bv
