#pragma once
// The look of a platform switch's button: pressed while the switch runs its cycle, up again when
// it is armed, so the player sees when the switch can be used. Content only; the switch itself
// does not know about it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class PlatformsSwitch;
class SpriteRenderer;

class SwitchButton : public Component {
  BV_COMPONENT(SwitchButton)

 public:
  Ref<PlatformsSwitch> platformsSwitch;  // none: the one on this object
  Ref<SpriteRenderer> button;
  std::string pressedSprite;
  std::string releasedSprite;

  void Start() override;
  void Update() override;

 private:
  bool pressed_ = false;
};

}  // namespace bv
