/*
 * Starts the tile's clip when the character lands on it and lets the clip's events call back into
 * ColliderOff and AnimatorOff. isSliding spans that whole run, from the first collision until
 * AnimatorOff clears it.
 */
#include "game/level/SandTile.h"

#include "game/player/PlayerMovement.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace bv {

BV_DEFINE_COMPONENT(SandTile)

void SandTile::Describe(TypeBuilder<SandTile>& t) {
  t.Operation("SandSliding", &SandTile::SandSliding)
      .Operation("ColliderOff", &SandTile::ColliderOff)
      .Operation("AnimatorOff", &SandTile::AnimatorOff);
}

void SandTile::Start() { tileAnimator = GetComponent<ClipPlayer>(); }

void SandTile::OnCollisionEnter(const Collision& collision) {
  if (isSliding || !collision.collider || !collision.collider->object().GetComponent<PlayerMovement>()) return;
  isSliding = true;
  SandSliding();
}

void SandTile::SandSliding() {
  if (ClipPlayer* a = tileAnimator.get()) a->Play();
}

void SandTile::ColliderOff() { SetCollider(false); }

// Undoes both changes of a run, the latch and the disabled collider, so the tile can bear the
// character and give way again.
void SandTile::AnimatorOff() {
  isSliding = false;
  if (ClipPlayer* a = tileAnimator.get()) a->Stop();
  SetCollider(true);
}

// The tile's solid collider; a trigger on the same object (none in the shipped tile) is left alone.
void SandTile::SetCollider(bool on) {
  // Walks the components itself because a trigger may come first; it stops at the first solid
  // collider, so a second one would stay unchanged.
  for (const auto& c : object().components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && !collider->isTrigger) {
      collider->setEnabled(on);
      return;
    }
}

}  // namespace bv
