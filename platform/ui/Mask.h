#pragma once
// Clips everything below its object to its rectangle, when drawn and when hit by pointers
// (nested masks intersect). showMaskGraphic off hides the object's own graphics while they still
// catch pointers.
#include "platform/core/Component.h"

namespace bv {

class Mask : public Component {
  BV_COMPONENT(Mask)
 public:
  bool showMaskGraphic = true;
};

}  // namespace bv
