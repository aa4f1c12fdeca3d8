/*
 * Reacts to a touch by an object that has a PlayerMovement: the latch is set first, then the kick
 * is applied, the character is killed and a delayed ResetTrigger opens the latch again.
 */
#include "game/level/DeadZone.h"

#include "game/player/PlayerMovement.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(DeadZone)

void DeadZone::Describe(TypeBuilder<DeadZone>& t) {
  t.Field("isTriggered", &DeadZone::isTriggered);
  t.Operation("ResetTrigger", &DeadZone::ResetTrigger);
}

void DeadZone::OnTriggerEnter(Collider& other) {
  // Overwritten on every contact, before the latch is tested.
  playerMovement = other.object().GetComponent<PlayerMovement>();
  PlayerMovement* player = playerMovement.get();
  if (!player || isTriggered) return;
  isTriggered = true;
  const int kick = world().random().Range(-kMaxKick, kMaxKick + 1);
  player->ApplyForceExternally({static_cast<float>(kick), 0}, ForceMode::Impulse);
  player->Dead();
  Invoke("ResetTrigger", kRearmDelay);
}

}  // namespace bv
