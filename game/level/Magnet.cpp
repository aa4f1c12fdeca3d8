/*
 * On the character's touch, switches off the pickup's own collider, starts the magnet routine on
 * the character, spawns the coin effect where the pickup stands and hides the pickup last.
 */
#include "game/level/Magnet.h"

#include "game/level/Coin.h"
#include "game/player/PlayerMovement.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(Magnet)

void Magnet::Describe(TypeBuilder<Magnet>&) {}

void Magnet::OnTriggerEnter(Collider& other) {
  PlayerMovement* player = other.object().GetComponent<PlayerMovement>();
  if (!player) return;
  if (Collider* own = GetComponent<Collider>()) own->setEnabled(false);
  player->StartRoutine(player->SetMagnet(true));
  Coin::SpawnCoinEffect(transform().position());
  object().SetActive(false);
}

}  // namespace bv
