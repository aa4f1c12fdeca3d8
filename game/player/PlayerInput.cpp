/*
 * Gathers the player's intent from two sources into the same three fields: operations that
 * overwrite them, and a poll each frame that adds to the axis value and raises the jump flags.
 * Because the poll builds on what is already there, the order within Update matters: merge first,
 * then limit.
 */
#include "game/player/PlayerInput.h"

#include <algorithm>

#include "game/player/Thumbstick.h"
#include "game/player/TouchButton.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace bv {

BV_DEFINE_COMPONENT(PlayerInput)

void PlayerInput::Describe(TypeBuilder<PlayerInput>& t) {
  t.Field("testTouchControlsInEditor", &PlayerInput::testTouchControlsInEditor);
  t.Field("thumbstick", &PlayerInput::thumbstick);
  t.Field("jumpButton", &PlayerInput::jumpButton);
  t.Operation("OnRightPressed", &PlayerInput::OnRightPressed);
  t.Operation("OnLeftPressed", &PlayerInput::OnLeftPressed);
  t.Operation("NoDirection", &PlayerInput::NoDirection);
  t.Operation("OnJumpDown", &PlayerInput::OnJumpDown);
  t.Operation("OnJumpUp", &PlayerInput::OnJumpUp);
}

void PlayerInput::OnRightPressed() {
  log().Info("Right pressed");
  horizontal = 1;
}

void PlayerInput::OnLeftPressed() {
  log().Info("Left pressed");
  horizontal = -1;
}

void PlayerInput::NoDirection() {
  log().Info("No Direction");
  horizontal = 0;
}

void PlayerInput::OnJumpDown() {
  log().Info("Jump pressed");
  jumpHeld = true;
  jumpPressed = true;
}

void PlayerInput::OnJumpUp() {
  log().Info("Jump Unpressed");
  jumpHeld = false;
  jumpPressed = false;
}

// Any press recorded before this point is dropped.
void PlayerInput::Start() {
  horizontal = 0;
  jumpHeld = false;
  jumpPressed = false;
}

void PlayerInput::Update() {
  ProcessInputs();
  // Limits the sum before it is carried into the next frame: 1 from a button plus 1 from the axis
  // is 2 and becomes 1, so one opposite step of -1 is enough to bring it back to 0.
  horizontal = std::clamp(horizontal, -1.f, 1.f);
}

void PlayerInput::ProcessInputs() {
  const Input* input = world().Service<Input>();
  if (!input) return;
  // Names looked up once (the numbers are the same for every Input).
  static const int kHorizontal = Input::AxisId("Horizontal"), kJump = Input::ButtonId("Jump");
  // The axis works against the stored value: after OnRightPressed an axis of -1 gives 0 in the
  // first frame and -1 in the next.
  horizontal += input->GetAxis(kHorizontal);
  // GetButtonDown is true just in the frame of the press, so a flag already set must not be
  // overwritten with its later false.
  if (!jumpPressed) jumpPressed = input->GetButtonDown(kJump);
  if (!jumpHeld) jumpHeld = input->GetButton(kJump);
}

void PlayerInput::ProcessTouchInputs() {
  const Input* input = world().Service<Input>();
  bool mobile = input && input->mobilePlatform();
  if (!mobile && !testTouchControlsInEditor) return;
  if (Thumbstick* stick = thumbstick.get()) horizontal += stick->GetDirection().x;
  if (TouchButton* button = jumpButton.get()) {
    if (!jumpPressed) jumpPressed = button->GetButtonDown();
    if (!jumpHeld) jumpHeld = button->buttonHeld;
  }
}

}  // namespace bv
