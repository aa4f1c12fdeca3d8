#pragma once
// Solid ground that gives way: the first collision with the character starts the tile's clip,
// whose events do the rest (ColliderOff where the sand has sunk, so the character falls
// through; AnimatorOff at its end, which restores the tile). Touches while it slides are ignored.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class ClipPlayer;

class SandTile : public Component {
  BV_COMPONENT(SandTile)

 public:
  Ref<ClipPlayer> tileAnimator;  // found on the tile at start
  bool isSliding = false;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  void SandSliding();
  void ColliderOff();
  void AnimatorOff();

 private:
  void SetCollider(bool on);
};

}  // namespace bv
