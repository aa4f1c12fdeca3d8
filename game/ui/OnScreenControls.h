#pragma once
// The on-screen left, right and jump buttons' link to the player character. The controls are a
// prefab that cannot name the scene's player, so the scene sets playerInput (and optionally the
// keyboard adapter) as overrides on the prefab's root, and the buttons' press and release lists
// call the operations below on that root.
//
// The keyboard adapter rewrites the horizontal intent every frame, which would cancel a held
// on-screen direction at once; so a screen press switches `keyboard` off, and a keyboard or pad
// direction or a jump press switches it on again (before the adapter's own update of that
// frame, so it still sees the key's edge).
//
// While the keyboard or a pad is in use (Input::keysInUse: a key or pad button press, or the
// stick leaning) the buttons are out of sight, the root's CanvasGroup at alpha 0; the next
// pointer down or named screen press shows them again.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class Input;
class InputKeyboard;
class PlayerInput;

class OnScreenControls : public Component {
  BV_COMPONENT(OnScreenControls)
 public:
  Ref<PlayerInput> playerInput;
  Ref<InputKeyboard> keyboard;  // optional

  void LeftDown();
  void LeftUp();
  void RightDown();
  void RightUp();
  void JumpDown();
  void JumpUp();

  void Update() override;
  bool shown() const { return shown_; }

 private:
  void UpdateShown(const Input& input);
  bool shown_ = true;
  PlayerInput* TakeOverFromKeyboard();
};

}  // namespace bv
