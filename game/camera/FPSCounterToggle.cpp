#include "game/camera/FPSCounterToggle.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace bv {

BV_DEFINE_COMPONENT(FPSCounterToggle)
void FPSCounterToggle::Describe(TypeBuilder<FPSCounterToggle>& t) {
  t.Field("counter", &FPSCounterToggle::counter);
  t.Field("key", &FPSCounterToggle::key);
  t.Operation("Toggle", &FPSCounterToggle::Toggle);
}

void FPSCounterToggle::Awake() {
  // Looked up once: the frame's check is then an index, with no string to compare.
  key_ = KeyFromName(key);
  if (key_ == Key::None) log().Warning("FPSCounterToggle: no key named '" + key + "'; the counter stays as it is");
}

void FPSCounterToggle::Update() {
  const Input* input = world().Service<Input>();
  if (input && key_ != Key::None && input->GetKeyDown(key_)) Toggle();
}

void FPSCounterToggle::Toggle() {
  if (SceneObject* c = counter.get()) c->SetActive(!c->activeSelf());
}

}  // namespace bv
