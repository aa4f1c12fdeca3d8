/*
 * Tracks one finger with two flags: one lasts as long as the hold, the other until GetButtonDown
 * consumes it.
 */
#include "game/player/TouchButton.h"

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(TouchButton)

void TouchButton::Describe(TypeBuilder<TouchButton>&) {}

void TouchButton::Awake() { pointerID = kNoPointer; }

void TouchButton::OnPointerDown(const PointerEvent& event) {
  if (pointerID != kNoPointer) return;
  buttonHeld = true;
  buttonPressed = true;
  pointerID = event.pointerId;
}

void TouchButton::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId != pointerID) return;
  pointerID = kNoPointer;
  buttonHeld = false;
  // Release also drops an unconsumed press, so GetButtonDown can answer true only while the finger
  // is down.
  buttonPressed = false;
}

bool TouchButton::GetButtonDown() {
  if (!buttonPressed) return false;
  buttonPressed = false;
  return true;
}

}  // namespace bv
