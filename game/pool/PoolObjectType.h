#pragma once
// On every pooled effect object: remembers the controller that handed it out last, so the
// effect's own content can send it back early (the "Despawn" operation, e.g. from a clip event).
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class ObjectPoolController;

class PoolObjectType : public Component {
  BV_COMPONENT(PoolObjectType)
 public:
  void SetPoolController(ObjectPoolController* controller);
  // Returns this object to its controller. Content must not use it for an effect that the
  // controller's timer will also return. Without a live controller it only warns.
  void Despawn();

 private:
  Ref<ObjectPoolController> poolController;
};

}  // namespace bv
