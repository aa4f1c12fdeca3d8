#include "game/level/SlowTile.h"

#include "game/player/PlayerMovement.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(SlowTile)

void SlowTile::Describe(TypeBuilder<SlowTile>& t) { t.Field("slowDownMultiplier", &SlowTile::slowDownMultiplier); }

void SlowTile::OnTriggerStay(Collider& other) {
  PlayerMovement* player = other.object().GetComponent<PlayerMovement>();
  if (!player) return;
  if (!once) {
    once = true;
    SlowTile* holder = holder_.get();
    if (holder && holder != this && holder->once) {
      defaultSpeed = holder->defaultSpeed;
    } else {
      defaultSpeed = player->speed;
      holder_ = this;
    }
  }
  player->speed = slowDownMultiplier * defaultSpeed;
  player->SetSlowMotion();
}

void SlowTile::OnTriggerExit(Collider& other) {
  PlayerMovement* player = other.object().GetComponent<PlayerMovement>();
  if (!player) return;
  // A leave with no step of stay before it (the character died on its way in) captured nothing:
  // giving back defaultSpeed would stop the character for good.
  if (once) player->speed = defaultSpeed;
  once = false;
  player->SetDefaultMotion();
}

}  // namespace bv
