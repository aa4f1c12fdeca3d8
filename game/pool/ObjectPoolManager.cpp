#include "game/pool/ObjectPoolManager.h"

#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(ObjectPoolManager)
void ObjectPoolManager::Describe(TypeBuilder<ObjectPoolManager>& t) {
  t.Field("coinEffectController", &ObjectPoolManager::coinEffectController);
  t.Field("dustEffectController", &ObjectPoolManager::dustEffectController);
}

void ObjectPoolManager::Awake() {
  if (Instance && Instance.get() != this) {
    world().Destroy(&object());
    return;
  }
  Instance = this;
}

}  // namespace bv
