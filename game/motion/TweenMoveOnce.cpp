/*
 * Runs one delayed move per enabling towards another object's place, then calls CompleteEvent.
 * OnEnable only schedules Move, which looks up the goal and the Tweener when it runs; if either is
 * missing, no tween starts and no completion follows.
 */
#include "game/motion/TweenMoveOnce.h"

#include "game/motion/TweenerOf.h"

namespace bv {

BV_DEFINE_COMPONENT(TweenMoveOnce)
void TweenMoveOnce::Describe(TypeBuilder<TweenMoveOnce>& t) {
  t.Field("target", &TweenMoveOnce::target);
  t.Field("duration", &TweenMoveOnce::duration);
  t.Field("initialDelay", &TweenMoveOnce::initialDelay);
  t.Field("easeType", &TweenMoveOnce::easeType);
  t.Field("CompleteEvent", &TweenMoveOnce::CompleteEvent);
  t.Operation("Move", &TweenMoveOnce::Move);
}

void TweenMoveOnce::OnEnable() { Invoke("Move", initialDelay); }

void TweenMoveOnce::Move() {
  SceneObject* goal = target.get();
  if (!goal) {
    log().Warning("TweenMoveOnce on '" + object().name() + "': no target to move to");
    return;
  }
  Tweener* tweener = TweenerOf(*this);
  if (!tweener) return;
  // The goal's local position is used as this object's local position, so the two end up in the
  // same place only if their parents share the same frame.
  tweener->LocalMoveTo(object(), goal->transform().localPosition(), duration)
      .SetEase(easeType)
      .OnComplete([self = Ref<TweenMoveOnce>(this)] {
        if (TweenMoveOnce* s = self.get()) CallAll(s->CompleteEvent);
      });
}

}  // namespace bv
