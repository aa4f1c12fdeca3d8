/*
 * Gives level code one shared access point to the coin and dust controllers, which come from scene
 * data; Instance is claimed in Awake and should not be relied on earlier.
 */
#include "game/pool/ObjectPoolManager.h"

#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(ObjectPoolManager)
void ObjectPoolManager::Describe(TypeBuilder<ObjectPoolManager>& t) {
  t.Field("coinEffectController", &ObjectPoolManager::coinEffectController);
  t.Field("dustEffectController", &ObjectPoolManager::dustEffectController);
}

void ObjectPoolManager::Awake() { ClaimInstanceSlot(Instance, *this, SecondCopy::DestroyObjectAtFrameEnd); }

}  // namespace bv
