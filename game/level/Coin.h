#pragma once
// A pickup worth 10 coins of the run; banked when the attempt ends.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace bv {

class Coin : public Component {
  BV_COMPONENT(Coin)

 public:
  static constexpr int kValue = 10;

  void OnTriggerEnter(Collider& other) override;

  // Spawns the coin effect from the ObjectPoolManager's coin effect pool, if the scene has one.
  static void SpawnCoinEffect(Vector3 position);
};

}  // namespace bv
