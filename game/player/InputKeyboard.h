#pragma once
// Keyboard adapter: every frame it turns the "Horizontal" axis into one of the direction
// operations of PlayerInput (so exactly one of their log lines is written each frame) and the
// jump's first key (Space unless the player's bindings say otherwise) into OnJumpDown / OnJumpUp. While it runs, an
// on-screen left or right press lasts only until its next frame.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class PlayerInput;

class InputKeyboard : public Component {
  BV_COMPONENT(InputKeyboard)

 public:
  Ref<PlayerInput> playerInput;  // setting; nothing happens while it is not set

  void Update() override;
};

}  // namespace bv
