#pragma once
// A spring pad: every touch drops the character's velocity and throws it up with jumpMultiplier
// jump impulses, so a fast fall bounces exactly as high as a step onto it. The squash is the
// tile's clip player, switched on here; the clip's own end event calls AnimatorOff.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class ClipPlayer;
class PlayerMovement;

class BouncingTile : public Component {
  BV_COMPONENT(BouncingTile)

 public:
  float jumpMultiplier = 2;
  Ref<ClipPlayer> animator;  // found on the tile at start; may be absent

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void SpongeyEffect();
  void AnimatorOff();

 private:
  static constexpr float kSameBounce = 0.25f;  // seconds
  Ref<PlayerMovement> lastBounced_;
  float lastBounceTime_ = 0;
};

}  // namespace bv
