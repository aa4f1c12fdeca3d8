/*
 * Registers three parameterless operations that set the owning object's own active flag; Toggle
 * flips activeSelf, so under an inactive parent it changes the flag without activating the object.
 */
#include "platform/core/ObjectSwitch.h"

#include "platform/core/SceneObject.h"

namespace bv {

BV_DEFINE_COMPONENT(ObjectSwitch)
void ObjectSwitch::Describe(TypeBuilder<ObjectSwitch>& t) {
  t.Operation("Activate", &ObjectSwitch::Activate);
  t.Operation("Deactivate", &ObjectSwitch::Deactivate);
  t.Operation("Toggle", &ObjectSwitch::Toggle);
}

void ObjectSwitch::Activate() { object().SetActive(true); }
void ObjectSwitch::Deactivate() { object().SetActive(false); }
void ObjectSwitch::Toggle() { object().SetActive(!object().activeSelf()); }

}  // namespace bv
