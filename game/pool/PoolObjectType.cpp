#include "game/pool/PoolObjectType.h"

#include "game/pool/ObjectPoolController.h"
#include "platform/core/Log.h"

namespace bv {

BV_DEFINE_COMPONENT(PoolObjectType)
void PoolObjectType::Describe(TypeBuilder<PoolObjectType>& t) { t.Operation("Despawn", &PoolObjectType::Despawn); }

void PoolObjectType::SetPoolController(ObjectPoolController* controller) { poolController = controller; }

void PoolObjectType::Despawn() {
  ObjectPoolController* controller = poolController.get();
  if (!controller) {
    log().Warning("PoolObjectType on '" + object().name() + "': no pool to return to");
    return;
  }
  controller->Despawn(this);
}

}  // namespace bv
