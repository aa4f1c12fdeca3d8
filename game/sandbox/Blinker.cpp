#include "game/sandbox/Blinker.h"

#include "platform/core/Log.h"

namespace bv {

BV_DEFINE_COMPONENT(Blinker)
void Blinker::Describe(TypeBuilder<Blinker>& t) {
  t.Field("target", &Blinker::target);
  t.Field("period", &Blinker::period);
  t.Field("blinks", &Blinker::blinks);
  t.Field("verbose", &Blinker::verbose);
}

void Blinker::Start() {
  if (target) StartRoutine(Blink());
}

Routine Blinker::Blink() {
  for (int i = 0; i < blinks; ++i) {
    co_await WaitSeconds(period);
    SceneObject* o = target.get();
    if (!o) co_return;
    o->SetActive(!o->activeSelf());
    ++toggles;
    if (verbose) log().Info(o->activeSelf() ? "blink on" : "blink off");
  }
  if (verbose) log().Info("blinker done");
}

}  // namespace bv
