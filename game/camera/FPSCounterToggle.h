#pragma once
// Shows and hides a frame counter with a key (F3 unless `key` names another), for a player or a
// tester who wants to see the rate. Sits on an active object: the counter it switches
// (`counter`, which carries the FPSCounterScript) starts hidden.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/Key.h"

namespace bv {

class FPSCounterToggle : public Component {
  BV_COMPONENT(FPSCounterToggle)

 public:
  Ref<SceneObject> counter;
  std::string key = "f3";

  void Awake() override;
  void Update() override;
  void Toggle();

 private:
  Key key_ = Key::None;
};

}  // namespace bv
