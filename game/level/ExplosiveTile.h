#pragma once
// A crate that blows up under the character: hides the tile, shows the explosion, kicks the
// character and kills it, once. The blow points from the tile towards the character's centre as
// recorded when it started the level, not where it stands now, so it is the same whichever way
// the character comes in. The whole object is hidden a second later.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class ExplosiveTile : public Component {
  BV_COMPONENT(ExplosiveTile)

 public:
  static constexpr float kDeactivateDelay = 1;

  Ref<SceneObject> tileSprite;
  Ref<SceneObject> explosion;
  float explosionForceMultiplier = 0;
  bool isTriggered = false;

  void OnTriggerEnter(Collider& other) override;
  void Deactivate();
};

}  // namespace bv
