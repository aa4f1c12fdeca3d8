/*
 * Animates an object's scale in one of two ways chosen at enabling: a single delayed DOScale, or
 * DOScaleLoopOnce repeated on a timer. Both start from the scale the object has then, which is
 * stored in originalScale for the pulse's way back and for the reset on disabling. Only DOScale
 * leads to completeEvent; the pulses end silently.
 */
#include "game/motion/TweenScale.h"

#include "game/motion/TweenerOf.h"

namespace bv {

BV_DEFINE_COMPONENT(TweenScale)
void TweenScale::Describe(TypeBuilder<TweenScale>& t) {
  t.Field("originalScale", &TweenScale::originalScale);
  t.Field("scaleTo", &TweenScale::scaleTo);
  t.Field("initialDelay", &TweenScale::initialDelay);
  t.Field("scaleTime", &TweenScale::scaleTime);
  t.Field("easeType", &TweenScale::easeType);
  t.Field("resetOnDisable", &TweenScale::resetOnDisable);
  t.Field("loop", &TweenScale::loop);
  t.Field("loopCount", &TweenScale::loopCount);
  t.Field("loopType", &TweenScale::loopType);
  t.Field("isRepeatDelay", &TweenScale::isRepeatDelay);
  t.Field("repeatDelay", &TweenScale::repeatDelay);
  t.Field("completeCallbackAllowed", &TweenScale::completeCallbackAllowed);
  t.Field("completeEvent", &TweenScale::completeEvent);
  t.Operation("DOScale", &TweenScale::DOScale);
  t.Operation("DOScaleLoopOnce", &TweenScale::DOScaleLoopOnce);
  t.Operation("OnCompleteCallback", &TweenScale::OnCompleteCallback);
}

void TweenScale::OnEnable() {
  originalScale = transform().localScale();
  // The repeat time runs from pulse start to pulse start, not from the end of one to the next.
  // With scaleTime 0.5 and repeatDelay 3, a pulse takes 1 second and 2 seconds of rest follow; a
  // repeatDelay under 1 would make pulses overlap.
  if (isRepeatDelay)
    InvokeRepeating("DOScaleLoopOnce", initialDelay, repeatDelay);
  else
    Invoke("DOScale", initialDelay);
}

void TweenScale::OnDisable() {
  CancelInvoke();
  if (resetOnDisable) transform().setLocalScale(originalScale);
}

void TweenScale::DOScale() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  Tween tween = tweener->ScaleTo(object(), scaleTo, scaleTime).SetEase(easeType);
  if (loop) tween.SetLoops(loopCount, loopType);
  tween.OnComplete([self = Ref<TweenScale>(this)] {
    if (TweenScale* s = self.get()) s->OnCompleteCallback();
  });
}

void TweenScale::DOScaleLoopOnce() {
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  // The way back is started from the completion of the way out, so the two never compete within
  // one pulse.
  tweener->ScaleTo(object(), scaleTo, scaleTime).SetEase(easeType).OnComplete([self = Ref<TweenScale>(this)] {
    TweenScale* s = self.get();
    if (!s) return;
    // originalScale is read now, so a re-enabling in between moves the way back too.
    if (Tweener* t = s->world().Service<Tweener>())
      t->ScaleTo(s->object(), s->originalScale, s->scaleTime).SetEase(s->easeType);
  });
}

void TweenScale::OnCompleteCallback() {
  // The flag is tested here rather than where the tween is set up, so it also holds when the
  // operation is called directly, and a change during the tween still counts.
  if (completeCallbackAllowed) CallAll(completeEvent);
}

}  // namespace bv
