#include "game/ui/OnScreenControls.h"

#include "game/player/InputKeyboard.h"
#include "game/player/PlayerInput.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"

namespace bv {

BV_DEFINE_COMPONENT(OnScreenControls)

void OnScreenControls::Describe(TypeBuilder<OnScreenControls>& t) {
  t.Field("playerInput", &OnScreenControls::playerInput);
  t.Field("keyboard", &OnScreenControls::keyboard);
  t.Operation("LeftDown", &OnScreenControls::LeftDown);
  t.Operation("LeftUp", &OnScreenControls::LeftUp);
  t.Operation("RightDown", &OnScreenControls::RightDown);
  t.Operation("RightUp", &OnScreenControls::RightUp);
  t.Operation("JumpDown", &OnScreenControls::JumpDown);
  t.Operation("JumpUp", &OnScreenControls::JumpUp);
  // Ahead of the keyboard adapter, so a key that gives the keyboard back counts in its frame.
  t.Order(-10);
}

PlayerInput* OnScreenControls::TakeOverFromKeyboard() {
  if (InputKeyboard* k = keyboard.get()) k->setEnabled(false);
  return playerInput.get();
}

void OnScreenControls::LeftDown() {
  if (PlayerInput* p = TakeOverFromKeyboard()) p->OnLeftPressed();
}

void OnScreenControls::RightDown() {
  if (PlayerInput* p = TakeOverFromKeyboard()) p->OnRightPressed();
}

void OnScreenControls::JumpDown() {
  if (PlayerInput* p = TakeOverFromKeyboard()) p->OnJumpDown();
}

// A release of either direction stops the character, as the game's button wiring has it.
void OnScreenControls::LeftUp() {
  if (PlayerInput* p = playerInput.get()) p->NoDirection();
}

void OnScreenControls::RightUp() {
  if (PlayerInput* p = playerInput.get()) p->NoDirection();
}

void OnScreenControls::JumpUp() {
  if (PlayerInput* p = playerInput.get()) p->OnJumpUp();
}

void OnScreenControls::Update() {
  const Input* input = world().Service<Input>();
  if (!input) return;
  UpdateShown(*input);
  InputKeyboard* k = keyboard.get();
  if (!k || k->enabled()) return;
  // Names looked up once (the numbers are the same for every Input).
  static const int kHorizontal = Input::AxisId("Horizontal"), kJump = Input::ButtonId("Jump");
  if (input->GetAxis(kHorizontal) != 0 || input->GetButtonDown(kJump)) k->setEnabled(true);
}

void OnScreenControls::UpdateShown(const Input& input) {
  const bool show = !input.keysInUse();
  if (show == shown_) return;
  shown_ = show;
  // Hidden, the buttons still take a press: a thumb on one brings them all back and presses it.
  if (CanvasGroup* group = GetComponent<CanvasGroup>()) group->groupAlpha = shown_ ? 1.f : 0.f;
}

}  // namespace bv
