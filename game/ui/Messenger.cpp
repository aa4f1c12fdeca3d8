/*
 * Shows one message at a time on a shared panel, reached through Instance. Show sets the text and
 * activates the panel; the panel then goes away either through the Closing routine, which switches
 * it off, or through CloseMessage, which starts the return slide.
 */
#include "game/ui/Messenger.h"

#include "game/motion/TweenMoveAndReturn.h"
#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace bv {

BV_DEFINE_COMPONENT(Messenger)

void Messenger::Describe(TypeBuilder<Messenger>& t) {
  t.Field("messageText", &Messenger::messageText);
  t.Field("messagePanel", &Messenger::messagePanel);
  t.Field("timeToClose", &Messenger::timeToClose);
  t.Field("tweenMove", &Messenger::tweenMove);
  t.Operation("CloseMessage", &Messenger::CloseMessage);
}

void Messenger::Awake() {
  // The second copy goes at the end of the frame and still finishes waking.
  ClaimInstanceSlot(Instance, *this, SecondCopy::DestroyObjectAtFrameEnd);
  canvasGroup = GetComponent<CanvasGroup>();
  if (!tweenMove && messagePanel) tweenMove = messagePanel->GetComponentInChildren<TweenMoveAndReturn>(true);
}

void Messenger::Show(std::string_view text, bool closeDelay) {
  // Without a text to write to, the whole request is dropped and the panel stays as it is.
  if (!messageText) return;
  messageText->text.assign(text);
  if (messagePanel) messagePanel->SetActive(true);
  if (closeDelay) StartRoutine(Closing());
}

Routine Messenger::Closing() {
  co_await WaitSeconds(timeToClose);
  // Checked again after the wait, because the panel may have been destroyed in the meantime.
  if (messagePanel) messagePanel->SetActive(false);
}

void Messenger::CloseMessage() {
  // Only starts the slide; the panel is not deactivated here.
  if (TweenMoveAndReturn* tween = tweenMove.get()) tween->ReturnMove();
}

}  // namespace bv
