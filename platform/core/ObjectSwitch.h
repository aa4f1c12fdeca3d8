#pragma once
// Lets content switch an object on or off through a named operation: a button, a clip event or a
// completion event (a tween's CompleteEvent) can only call parameterless operations of
// components, and an object's active flag is not one. Put it on the object to be switched.
#include "platform/core/Component.h"

namespace bv {

class ObjectSwitch : public Component {
  BV_COMPONENT(ObjectSwitch)
 public:
  void Activate();
  // Safe from the object's own callbacks: the component goes inactive with its object and does
  // nothing more in this call.
  void Deactivate();
  void Toggle();
};

}  // namespace bv
