#pragma once
// The Game scene's holder of the two effect pools the level elements use. One per scene: a second
// manager removes its whole object (its controllers with it) as soon as it is made.
#include "game/pool/ObjectPoolController.h"
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class ObjectPoolManager : public Component {
  BV_COMPONENT(ObjectPoolManager)
 public:
  // Reads as absent once the registered manager is destroyed or its scene unloaded.
  inline static Ref<ObjectPoolManager> Instance;

  // Settings.
  Ref<ObjectPoolController> coinEffectController;  // coins, magnets, platform switches
  Ref<ObjectPoolController> dustEffectController;  // platform switches

  void Awake() override;
};

}  // namespace bv
