/*
 * On the character's touch, turns off the portal's own collider before anything else, clears the
 * character's deadUpdate and reports the completed level to GameManager if there is one.
 */
#include "game/level/PortalEnd.h"

#include "game/flow/GameManager.h"
#include "game/player/PlayerMovement.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(PortalEnd)

void PortalEnd::Describe(TypeBuilder<PortalEnd>&) {}

void PortalEnd::OnTriggerEnter(Collider& other) {
  PlayerMovement* player = other.object().GetComponent<PlayerMovement>();
  if (!player) return;
  if (Collider* own = GetComponent<Collider>()) own->setEnabled(false);
  player->deadUpdate = false;
  if (GameManager::instance) GameManager::instance->LevelCompleted();
}

}  // namespace bv
