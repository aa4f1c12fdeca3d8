/*
 * Turns a touch by the player character into run coins, a sound and a pooled effect, then
 * deactivates the coin's object.
 */
#include "game/level/Coin.h"

#include "game/audio/GameAudioManager.h"
#include "game/flow/Static.h"
#include "game/player/PlayerMovement.h"
#include "game/pool/ObjectPoolController.h"
#include "game/pool/ObjectPoolManager.h"
#include "platform/physics/Collider.h"
#include "platform/store/Saturating.h"

namespace bv {

BV_DEFINE_COMPONENT(Coin)

void Coin::Describe(TypeBuilder<Coin>&) {}

void Coin::OnTriggerEnter(Collider& other) {
  if (!other.object().GetComponent<PlayerMovement>()) return;
  // Switched off before the coins are added, so that one coin is not counted twice.
  if (Collider* own = GetComponent<Collider>()) own->setEnabled(false);
  if (GameAudioManager::instance) GameAudioManager::instance->PlayCoin();
  // Stops at the integer limit where a plain sum would overflow: 2147483640 plus 10 gives
  // 2147483647.
  Static::CurrentCoins = SaturatingAdd(Static::CurrentCoins, kValue);
  SpawnCoinEffect(transform().position());
  object().SetActive(false);
}

void Coin::SpawnCoinEffect(Vector3 position) {
  ObjectPoolManager* pools = ObjectPoolManager::Instance.get();
  if (ObjectPoolController* effects = pools ? pools->coinEffectController.get() : nullptr) effects->Spawn(position);
}

}  // namespace bv
