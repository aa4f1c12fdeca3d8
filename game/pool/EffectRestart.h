#pragma once
// Rewinds the clip players of its object whenever the object is shown, so a pooled effect plays
// from its first frame on every hand-out instead of holding the last pose of the one before.
#include "platform/core/Component.h"

namespace bv {

class EffectRestart : public Component {
  BV_COMPONENT(EffectRestart)
 public:
  void OnEnable() override;
};

}  // namespace bv
