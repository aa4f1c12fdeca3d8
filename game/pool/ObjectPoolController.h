#pragma once
// The pool of one kind of short effect: hands an effect out at a point and takes it back after
// timeToDespawn seconds of game time. The template is a prefab file ("prefabs/effects/Dust.json")
// whose root carries a PoolObjectType; copies are made at the scene's top level, so the
// controller's own transform and visibility never reach them.
#include "game/pool/ObjectPoolerBase.h"
#include "game/pool/PoolObjectType.h"
#include "platform/content/PrefabRef.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"

namespace bv {

class ObjectPoolController : public ObjectPoolerBase<PoolObjectType> {
  BV_COMPONENT(ObjectPoolController)
 public:
  // Settings.
  PrefabRef poolObjectTypePrefab;
  int initialCount = 10;  // room reserved in the idle list; nothing is made in advance
  int maxCount = 20;      // at least 1
  bool collectionChecks = true;
  float timeToDespawn = 1;

  // Every enabling starts a fresh, empty pool.
  void OnEnable() override;

  // Both return the effect handed out, or nullptr when none could be made.
  PoolObjectType* Spawn(Vector3 position);
  // At a random point within 2 units of the world origin; not taken back by itself.
  PoolObjectType* Spawn();
  void Despawn(PoolObjectType* poolObject);
  Routine Despawning(Ref<PoolObjectType> obj);

 protected:
  // Showing, hiding and destroying are the base's.
  PoolObjectType* CreateSetup() override;
};

}  // namespace bv
