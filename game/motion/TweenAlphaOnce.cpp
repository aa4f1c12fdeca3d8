/*
 * Fades one target to a fixed opacity each time the component is enabled. Awake resolves what can
 * be faded, and OnEnable picks from that, the sprite renderer ahead of the image, so Awake has to
 * run first. With neither found, or no Tweener, enabling does nothing and CompleteEvent is not
 * called.
 */
#include "game/motion/TweenAlphaOnce.h"

#include "game/motion/TweenerOf.h"

namespace bv {

BV_DEFINE_COMPONENT(TweenAlphaOnce)
void TweenAlphaOnce::Describe(TypeBuilder<TweenAlphaOnce>& t) {
  t.Field("duration", &TweenAlphaOnce::duration);
  t.Field("initialDelay", &TweenAlphaOnce::initialDelay);
  t.Field("easeType", &TweenAlphaOnce::easeType);
  t.Field("CompleteEvent", &TweenAlphaOnce::CompleteEvent);
  t.Field("finalAlpha", &TweenAlphaOnce::finalAlpha);
}

void TweenAlphaOnce::Awake() {
  spriteRenderer = GetComponent<SpriteRenderer>();
  image = nullptr;
  for (const auto& c : object().components()) {
    // A sprite renderer is Fadeable too, so without this skip it could be taken as the image.
    if (c.get() == this || c->destroyed() || dynamic_cast<SpriteRenderer*>(c.get())) continue;
    if (dynamic_cast<Fadeable*>(c.get())) {
      image = c.get();
      break;
    }
  }
}

void TweenAlphaOnce::OnEnable() {
  Fadeable* target = spriteRenderer.get();
  if (!target) target = dynamic_cast<Fadeable*>(image.get());
  if (!target) return;
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  // The delay belongs to the tween itself, unlike the scheduled starts of the other components.
  tweener->FadeTo(*target, finalAlpha, duration)
      .SetDelay(initialDelay)
      .SetEase(easeType)
      .OnComplete([self = Ref<TweenAlphaOnce>(this)] {
        // The Ref is checked because the component may be gone by the time the fade ends.
        if (TweenAlphaOnce* s = self.get()) CallAll(s->CompleteEvent);
      });
}

}  // namespace bv
