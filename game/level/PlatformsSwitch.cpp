/*
 * Runs a show-then-hide cycle over a list of platforms, started by the character's touch.
 * ActivatePlatform and DeactivatePlatforms each handle one platform and then schedule themselves
 * again, sharing one cursor and one counter. When the showing half runs out it hands over to the
 * hiding half, whose end clears isTriggered.
 */
#include "game/level/PlatformsSwitch.h"

#include "game/audio/GameAudioManager.h"
#include "game/level/Coin.h"
#include "game/player/PlayerMovement.h"
#include "game/pool/ObjectPoolController.h"
#include "game/pool/ObjectPoolManager.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(PlatformsSwitch)

void PlatformsSwitch::Describe(TypeBuilder<PlatformsSwitch>& t) {
  t.Field("activeTime", &PlatformsSwitch::activeTime)
      .Field("deactiveTime", &PlatformsSwitch::deactiveTime)
      .Field("platforms", &PlatformsSwitch::platforms);
  t.Operation("ActivatePlatform", &PlatformsSwitch::ActivatePlatform)
      .Operation("DeactivatePlatforms", &PlatformsSwitch::DeactivatePlatforms)
      .Operation("ResetTrigger", &PlatformsSwitch::ResetTrigger)
      .Operation("Deactivation", &PlatformsSwitch::Deactivation);
}

void PlatformsSwitch::Start() { ResetTrigger(); }

void PlatformsSwitch::OnTriggerEnter(Collider& other) {
  if (isTriggered || !other.object().GetComponent<PlayerMovement>()) return;
  isTriggered = true;
  if (GameAudioManager::instance) GameAudioManager::instance->PlaySwitchTrigger();
  ActivatePlatform();
  Coin::SpawnCoinEffect(transform().position());
  if (GameAudioManager::instance) GameAudioManager::instance->PlayRock();
}

// Leaves isTriggered alone, because this also runs between the two halves, when touches must still
// be ignored. The platform count is taken here and kept until the next reset.
void PlatformsSwitch::ResetTrigger() {
  platformsEnumerator = -1;
  counter = 0;
  totalCount = static_cast<int>(platforms.size());
}

void PlatformsSwitch::Deactivation() {
  ResetTrigger();
  DeactivatePlatforms();
}

SceneObject* PlatformsSwitch::NextPlatform() {
  ++platformsEnumerator;
  // Both a cursor past the end and a destroyed platform give nullptr, which Switch skips without
  // dust or sound.
  if (platformsEnumerator < 0 || platformsEnumerator >= static_cast<int>(platforms.size())) return nullptr;
  return platforms[static_cast<size_t>(platformsEnumerator)].get();
}

void PlatformsSwitch::Switch(SceneObject* platform, bool show) {
  if (!platform) return;
  ObjectPoolManager* pools = ObjectPoolManager::Instance.get();
  if (ObjectPoolController* dust = pools ? pools->dustEffectController.get() : nullptr)
    dust->Spawn(platform->transform().position());
  if (GameAudioManager::instance) GameAudioManager::instance->PlayRock();
  platform->SetActive(show);
}

void PlatformsSwitch::ActivatePlatform() {
  if (counter < totalCount) {
    ++counter;
    Switch(NextPlatform(), true);
    Invoke("ActivatePlatform", activeTime);
  } else {
    // With two platforms the third call lands here and hides the first at once. Without the reset
    // the counter would still be 2, and DeactivatePlatforms would re-arm the switch with both
    // platforms showing.
    ResetTrigger();
    DeactivatePlatforms();
  }
}

void PlatformsSwitch::DeactivatePlatforms() {
  if (counter < totalCount) {
    ++counter;
    Switch(NextPlatform(), false);
    Invoke("DeactivatePlatforms", deactiveTime);
  } else {
    ResetTrigger();
    isTriggered = false;
  }
}

}  // namespace bv
