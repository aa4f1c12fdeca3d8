#pragma once
// Demo: a routine that toggles `target` every `period` seconds, `blinks` times.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class Blinker : public Component {
  BV_COMPONENT(Blinker)
 public:
  Ref<SceneObject> target;
  float period = 0.25f;
  int blinks = 4;
  bool verbose = true;

  int toggles = 0;

  void Start() override;

 private:
  Routine Blink();
};

}  // namespace bv
