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
  const Input* input = world().GetSystem<Input>();
  float h = input ? input->GetAxis("Horizontal") : 0.f;
  if (h > 0)
    player->OnRightPressed();
  else if (h < 0)
    player->OnLeftPressed();
  else
    player->NoDirection();
  if (!input) return;
  if (input->GetKeyDown(Key::Space)) player->OnJumpDown();
  if (input->GetKeyUp(Key::Space)) player->OnJumpUp();
}

}  // namespace bv
