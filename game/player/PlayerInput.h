#pragma once
// The player character's input state: a horizontal intent in [-1, 1] and two jump flags, read by
// the movement in every physics step. Written by a per-frame poll of the virtual controls, by the
// press/release operations (on-screen buttons, the keyboard adapter, the game flow taking control
// away) and by the touch merge.
//
// Both jump flags are set by a press and cleared only by OnJumpUp: jumpPressed means "pressed and
// not released yet", so a press between two physics steps is not lost. A polled axis value adds up
// from frame to frame and only the operations reset it.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class Thumbstick;
class TouchButton;

class PlayerInput : public Component {
  BV_COMPONENT(PlayerInput)
  friend struct PlayerInputTestAccess;  // tests reach the touch merge, which no frame calls

 public:
  // Settings.
  bool testTouchControlsInEditor = false;  // lets the touch merge run off the phone
  Ref<Thumbstick> thumbstick;
  Ref<TouchButton> jumpButton;

  // Run-time values.
  float horizontal = 0;
  bool jumpHeld = false;
  bool jumpPressed = false;

  void OnRightPressed();
  void OnLeftPressed();
  void NoDirection();
  void OnJumpDown();
  void OnJumpUp();

  void Start() override;
  void Update() override;

 private:
  void ProcessInputs();
  // Runs only on a phone (Input::mobilePlatform) or with testTouchControlsInEditor; a widget
  // that is not set is skipped.
  void ProcessTouchInputs();
};

}  // namespace bv
