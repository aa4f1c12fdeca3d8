/*
 * Clones a template in Start and lends the clones out by visibility alone: an entry is free when
 * it is not active in the hierarchy, so no separate list of used ones exists. SpawnObject pairs
 * each hand-out with a routine that hides the copy again. Entries are held by Ref, so a destroyed
 * copy is skipped.
 */
#include "game/pool/ObjectPool.h"

#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(ObjectPool)
void ObjectPool::Describe(TypeBuilder<ObjectPool>& t) {
  t.Field("objectToPool", &ObjectPool::objectToPool);
  t.Field("poolCount", &ObjectPool::poolCount);
  t.Field("offTime", &ObjectPool::offTime);
}

void ObjectPool::Awake() { ClaimInstanceSlot(Instance, *this, SecondCopy::DestroyObjectAtFrameEnd); }

void ObjectPool::Start() { CreatePool(); }

void ObjectPool::CreatePool() {
  const std::string where = "ObjectPool on '" + object().name() + "'";
  int count = poolCount;
  if (count < 0) {
    log().Error(where + ": poolCount " + std::to_string(poolCount) + " is negative; the pool stays empty");
    // A negative count cast to size_t for the reserve below would become an enormous number.
    count = 0;
  }
  pool.clear();
  pool.reserve(static_cast<size_t>(count));
  if (count == 0) return;
  SceneObject* original = objectToPool.get();
  auto* content = world().Service<ContentLibrary>();
  if (!original || !content) {
    log().Error(where + (original ? ": no content library to copy with" : ": no objectToPool to copy"));
    return;
  }
  for (int i = 0; i < count; ++i) {
    std::string error;
    SceneObject* copy = content->Clone(*original, &object(), std::nullopt, &error);
    if (!copy) {
      log().Error(where + ": could not copy '" + original->name() + "': " + error);
      // Stops at the first failure; copies already made stay in the pool and remain usable.
      return;
    }
    pool.push_back(copy);
    copy->SetActive(false);
  }
}

SceneObject* ObjectPool::SpawnObject() {
  for (const Ref<SceneObject>& entry : pool) {
    SceneObject* copy = entry.get();
    if (!copy || copy->activeInHierarchy()) continue;
    copy->SetActive(true);
    activeObject = copy;
    StartRoutine(DisableObject(copy));
    return copy;
  }
  return nullptr;
}

Routine ObjectPool::DisableObject(Ref<SceneObject> obj) {
  co_await WaitSeconds(offTime);
  // The copy may have been destroyed during the wait, hence the Ref and this check.
  if (SceneObject* copy = obj.get()) copy->SetActive(false);
}

}  // namespace bv
