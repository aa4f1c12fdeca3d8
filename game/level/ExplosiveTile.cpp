/*
 * Answers the character's touch by swapping the tile picture for the explosion, pushing and
 * killing the character, and scheduling Deactivate for the whole object. Nothing here clears
 * isTriggered, so later touches fall through.
 */
#include "game/level/ExplosiveTile.h"

#include <cmath>

#include "game/player/PlayerMovement.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(ExplosiveTile)

void ExplosiveTile::Describe(TypeBuilder<ExplosiveTile>& t) {
  t.Field("tileSprite", &ExplosiveTile::tileSprite)
      .Field("explosion", &ExplosiveTile::explosion)
      .Field("explosionForceMultiplier", &ExplosiveTile::explosionForceMultiplier);
  t.Operation("Deactivate", &ExplosiveTile::Deactivate);
}

void ExplosiveTile::OnTriggerEnter(Collider& other) {
  PlayerMovement* player = other.object().GetComponent<PlayerMovement>();
  if (!player || isTriggered) return;
  isTriggered = true;
  if (tileSprite) tileSprite->SetActive(false);
  if (explosion) explosion->SetActive(true);
  Vector3 d = player->centerPoint - transform().position();
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // An offset of (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0); a multiplier of 10 then gives
  // the impulse (6, 8). A near-zero offset gives no push instead of a division by zero.
  d = length > 0.00001f ? d * (1 / length) : Vector3{};
  player->ApplyForceExternally({d.x * explosionForceMultiplier, d.y * explosionForceMultiplier}, ForceMode::Impulse);
  player->Dead();
  Invoke("Deactivate", kDeactivateDelay);
}

void ExplosiveTile::Deactivate() { object().SetActive(false); }

}  // namespace bv
