/*
 * Turns the character's first touch into LevelManager's respawn position, then calls CheckEffect
 * for the sound and the visual.
 */
#include "game/level/Checkpoint.h"

#include "game/audio/GameAudioManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(Checkpoint)

void Checkpoint::Describe(TypeBuilder<Checkpoint>& t) {
  t.Field("checkpointPos", &Checkpoint::checkpointPos);
  t.Field("checkEffect", &Checkpoint::checkEffect);
  t.Operation("CheckEffect", &Checkpoint::CheckEffect);
}

void Checkpoint::OnTriggerEnter(Collider& other) {
  if (!other.object().GetComponent<PlayerMovement>() || isChecked) return;
  // Set whether or not a LevelManager exists, so a touch without one still uses the checkpoint up.
  isChecked = true;
  if (LevelManager::instance)
    LevelManager::instance->lastCheckpoint =
        checkpointPos ? checkpointPos->transform().position() : transform().position();
  CheckEffect();
}

// Does not look at isChecked: called directly, it plays the sound again and leaves the respawn
// position alone.
void Checkpoint::CheckEffect() {
  if (GameAudioManager::instance) GameAudioManager::instance->PlayCheckpoint();
  if (checkEffect) checkEffect->SetActive(true);
}

}  // namespace bv
