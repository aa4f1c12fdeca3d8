#pragma once
// A hint area: the toast shows messageText while the player character is inside. Leaving any
// area slides the toast away, even while the character still stands in an overlapping one.
#include <string>

#include "platform/core/Component.h"

namespace bv {

class MessageTrigger : public Component {
  BV_COMPONENT(MessageTrigger)

 public:
  std::string messageText;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace bv
