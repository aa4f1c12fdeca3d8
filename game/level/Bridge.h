#pragma once
// A marker for bridge pieces in level content; it carries no behaviour.
#include "platform/core/Component.h"

namespace bv {

class Bridge : public Component {
  BV_COMPONENT(Bridge)

 public:
  void Start() override {}
};

}  // namespace bv
