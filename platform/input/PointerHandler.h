#pragma once
// What an on-screen widget implements to receive pointer events. The interface toolkit routes a
// pointer's down to the widget under it, then that pointer's drags and its up to the same widget.
#include "platform/input/PointerEvent.h"

namespace bv {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace bv
