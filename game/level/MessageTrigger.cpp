/*
 * Turns the character's entering and leaving of a trigger area into showing and closing the shared
 * toast. Other objects are ignored, and both handlers do nothing when there is no Messenger
 * instance, so an area works without one.
 */
#include "game/level/MessageTrigger.h"

#include "game/player/PlayerMovement.h"
#include "game/ui/Messenger.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(MessageTrigger)

void MessageTrigger::Describe(TypeBuilder<MessageTrigger>& t) { t.Field("messageText", &MessageTrigger::messageText); }

void MessageTrigger::OnTriggerEnter(Collider& other) {
  if (other.object().GetComponent<PlayerMovement>() && Messenger::Instance)
    Messenger::Instance->Show(messageText, false);
}

void MessageTrigger::OnTriggerExit(Collider& other) {
  // The toast's CloseMessage is its tween's ReturnMove.
  if (other.object().GetComponent<PlayerMovement>() && Messenger::Instance) Messenger::Instance->CloseMessage();
}

}  // namespace bv
