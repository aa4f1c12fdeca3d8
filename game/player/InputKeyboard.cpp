#include "game/player/InputKeyboard.h"

#include "game/player/PlayerInput.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"

namespace bv {

BV_DEFINE_COMPONENT(InputKeyboard)

void InputKeyboard::Describe(TypeBuilder<InputKeyboard>& t) { t.Field("playerInput", &InputKeyboard::playerInput); }

void InputKeyboard::Update() {
  PlayerInput* player = playerInput.get();
  if (!player) return;
  const Input* input = world().Service<Input>();
  // Names looked up once (the numbers are the same for every Input).
  static const int kHorizontal = Input::AxisId("Horizontal");
  static const int kJump = Input::ButtonId("Jump");
  float h = input ? input->GetAxis(kHorizontal) : 0.f;
  if (h > 0)
    player->OnRightPressed();
  else if (h < 0)
    player->OnLeftPressed();
  else
    player->NoDirection();
  if (!input) return;
  // The jump's first key starts it (Space by default, which scripts press for "Jump").
  const Key jump = input->bindings().Primary(InputAction::Jump);
  if (input->GetKeyDown(jump)) player->OnJumpDown();
  // Every key of "Jump" releases the jump, not the first alone: the polled button sets the jump flags
  // for W and Up too, and only a release clears them, so without this one tap of W would keep the
  // character jumping for good.
  if (input->GetKeyUp(jump) || input->GetButtonUp(kJump)) player->OnJumpUp();
}

}  // namespace bv
