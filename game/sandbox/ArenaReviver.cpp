#include "game/sandbox/ArenaReviver.h"

#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"

namespace bv {

BV_DEFINE_COMPONENT(ArenaReviver)

void ArenaReviver::Describe(TypeBuilder<ArenaReviver>& t) {
  t.Field("player", &ArenaReviver::player)
      .Field("respawnPoint", &ArenaReviver::respawnPoint)
      .Field("delay", &ArenaReviver::delay);
}

void ArenaReviver::Update() {
  PlayerMovement* p = player.get();
  if (!p || !p->isDead) {
    deadSince_ = -1;
    return;
  }
  if (deadSince_ < 0) deadSince_ = time().time();
  if (time().time() - deadSince_ < delay) return;
  if (respawnPoint) p->transform().setPosition(respawnPoint->transform().position());
  p->Revive();
  log().Info("revived at the respawn point");
  deadSince_ = -1;
}

}  // namespace bv
