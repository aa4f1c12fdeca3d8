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
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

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

 private:
  PlayerInput* TakeOverFromKeyboard();
};

}  // namespace bv
