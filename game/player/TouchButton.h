#pragma once
// A virtual button held by one finger at a time. The interface toolkit calls the pointer
// handlers; a second finger, and its release, change nothing while the first holds it.
#include "platform/core/Component.h"
#include "platform/input/PointerHandler.h"

namespace bv {

class TouchButton : public Component, public PointerHandler {
  BV_COMPONENT(TouchButton)

 public:
  static constexpr int kNoPointer = -999;

  int pointerID = kNoPointer;
  bool buttonHeld = false;
  bool buttonPressed = false;  // a press no caller has consumed yet

  void Awake() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  // True once per press: consumes it.
  bool GetButtonDown();
  bool GetButton() const { return buttonHeld; }
};

}  // namespace bv
