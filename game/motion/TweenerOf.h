#pragma once
// The world's Tweener for a motion component, or nullptr with a warning naming the component: the
// app always adds one, so a missing one is a wiring fault worth seeing, not a reason to crash.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweener.h"

namespace bv {

inline Tweener* TweenerOf(const Component& c) {
  Tweener* tweener = c.world().Service<Tweener>();
  if (!tweener) c.log().Warning(c.type().name + " on '" + c.object().name() + "': no Tweener in the world");
  return tweener;
}

}  // namespace bv
