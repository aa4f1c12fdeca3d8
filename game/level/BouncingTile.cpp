#include "game/level/BouncingTile.h"

#include "game/player/PlayerMovement.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

namespace bv {

BV_DEFINE_COMPONENT(BouncingTile)

void BouncingTile::Describe(TypeBuilder<BouncingTile>& t) {
  t.Field("jumpMultiplier", &BouncingTile::jumpMultiplier);
  t.Operation("SpongeyEffect", &BouncingTile::SpongeyEffect).Operation("AnimatorOff", &BouncingTile::AnimatorOff);
}

void BouncingTile::Start() { animator = GetComponent<ClipPlayer>(); }

void BouncingTile::OnTriggerEnter(Collider& other) {
  PlayerMovement* player = other.object().GetComponent<PlayerMovement>();
  if (!player) return;
  // Throwing the character stops its body by making it static and dynamic again, which ends its
  // contacts: one that is still inside the pad on the next step enters again. That entry is the
  // same bounce, not a new one; taken as new, it would restart the rise from higher up, so a deep
  // (fast) landing would bounce higher than a shallow one.
  const Rigidbody2D* body = player->rigidBody.get();
  const float now = time().time();
  if (player == lastBounced_.get() && now - lastBounceTime_ < kSameBounce && body && body->velocity().y > 0) return;
  lastBounced_ = player;
  lastBounceTime_ = now;
  player->ApplyForceExternally({0, player->jumpForce * jumpMultiplier}, ForceMode::Impulse);
  if (animator) SpongeyEffect();
}

void BouncingTile::SpongeyEffect() {
  if (ClipPlayer* a = animator.get()) a->Play();
}

void BouncingTile::AnimatorOff() {
  if (ClipPlayer* a = animator.get()) a->Stop();
}

}  // namespace bv
