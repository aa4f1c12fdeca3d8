/*
 * Adds settings and timing to the base class's pool of effects. OnEnable builds the pool and has
 * to run before an effect is spawned or returned, because the base throws without one. Spawning at
 * a position also starts the routine that gives the effect back; the overload without a position
 * leaves Despawn to someone else.
 */
#include "game/pool/ObjectPoolController.h"

#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace bv {

BV_DEFINE_COMPONENT(ObjectPoolController)
void ObjectPoolController::Describe(TypeBuilder<ObjectPoolController>& t) {
  t.Field("poolObjectTypePrefab", &ObjectPoolController::poolObjectTypePrefab);
  t.Field("initialCount", &ObjectPoolController::initialCount);
  t.Field("maxCount", &ObjectPoolController::maxCount);
  t.Field("collectionChecks", &ObjectPoolController::collectionChecks);
  t.Field("timeToDespawn", &ObjectPoolController::timeToDespawn);
}

void ObjectPoolController::OnEnable() {
  int max = maxCount;
  if (max < 1) {
    // The pool refuses such a size; a content slip should cost the effects, not the game.
    log().Error("ObjectPoolController on '" + object().name() + "': maxCount " + std::to_string(maxCount) +
                " is less than 1; keeping 1");
    max = 1;
  }
  InitPool(poolObjectTypePrefab, initialCount, max, collectionChecks);
}

PoolObjectType* ObjectPoolController::Spawn(Vector3 position) {
  PoolObjectType* effect = Get();
  if (!effect) return nullptr;
  // The effect is told its controller on every hand-out, before it is placed.
  effect->SetPoolController(this);
  effect->transform().setPosition(position);
  // An inactive controller runs no routine; sending the effect back at once beats leaving it out.
  if (!StartRoutine(Despawning(effect))) Despawn(effect);
  return effect;
}

PoolObjectType* ObjectPoolController::Spawn() {
  PoolObjectType* effect = Get();
  if (!effect) return nullptr;
  effect->SetPoolController(this);
  // The random offset is three-dimensional, so z varies too.
  effect->transform().setPosition(world().random().InsideUnitSphere() * 2.f);
  return effect;
}

// Null is ignored, and with collectionChecks on a repeated return is logged instead of thrown.
void ObjectPoolController::Despawn(PoolObjectType* poolObject) { Release(poolObject); }

Routine ObjectPoolController::Despawning(Ref<PoolObjectType> obj) {
  co_await WaitSeconds(timeToDespawn);
  // An effect destroyed during the wait reads as null and is not returned.
  if (PoolObjectType* effect = obj.get()) Despawn(effect);
}

PoolObjectType* ObjectPoolController::CreateSetup() { return InstantiatePrefab(); }

}  // namespace bv
