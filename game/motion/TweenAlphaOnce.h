#pragma once
// Fades its object's sprite renderer (or, without one, its interface image) to `finalAlpha` on
// every enabling, from whatever opacity it has then.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Ease.h"

namespace bv {

class TweenAlphaOnce : public Component {
  BV_COMPONENT(TweenAlphaOnce)
 public:
  // Both found on the object at creation, so they are not settings.
  Ref<SpriteRenderer> spriteRenderer;
  // The interface image: the object's first fadeable component that is not a sprite renderer.
  Ref<Component> image;
  float duration = 0;
  float initialDelay = 0;
  Ease easeType = Ease::Default;
  OperationList CompleteEvent;
  float finalAlpha = 0;

  void Awake() override;
  void OnEnable() override;
};

}  // namespace bv
