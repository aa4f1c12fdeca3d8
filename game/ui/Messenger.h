#pragma once
// The scene's message toast: one line of text on a panel that slides in when the panel is
// activated. Shown until told to slide back, or for timeToClose seconds of game time.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"

namespace bv {

class CanvasGroup;
class Text;
class TweenMoveAndReturn;

class Messenger : public Component {
  BV_COMPONENT(Messenger)

 public:
  inline static Ref<Messenger> Instance;

  Ref<Text> messageText;
  Ref<SceneObject> messagePanel;
  float timeToClose = 3;
  Ref<CanvasGroup> canvasGroup;
  // The slide of the toast; when the content leaves it unset, the one on messagePanel.
  Ref<TweenMoveAndReturn> tweenMove;

  void Awake() override;

  void Show(std::string_view text, bool closeDelay);
  void CloseMessage();

 private:
  Routine Closing();
};

}  // namespace bv
