#include "game/level/SwitchButton.h"

#include "game/level/PlatformsSwitch.h"
#include "platform/core/Fields.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {

BV_DEFINE_COMPONENT(SwitchButton)

void SwitchButton::Describe(TypeBuilder<SwitchButton>& t) {
  t.Field("platformsSwitch", &SwitchButton::platformsSwitch)
      .Field("button", &SwitchButton::button)
      .Field("pressedSprite", &SwitchButton::pressedSprite)
      .Field("releasedSprite", &SwitchButton::releasedSprite);
}

void SwitchButton::Start() {
  if (!platformsSwitch) platformsSwitch = GetComponent<PlatformsSwitch>();
}

// Swaps the sprite only when the switch changes, so a frame without a change costs a flag test.
void SwitchButton::Update() {
  const PlatformsSwitch* s = platformsSwitch.get();
  SpriteRenderer* b = button.get();
  if (!s || !b || s->isTriggered == pressed_) return;
  pressed_ = s->isTriggered;
  b->SetSpriteByPath(pressed_ ? pressedSprite : releasedSprite);
}

}  // namespace bv
