#pragma once
// The class-wide slot of a component the game keeps one of (GameManager::instance,
// Messenger::Instance): Awake claims it, and a second copy, one that wakes while a live first
// copy holds the slot, destroys its own object. The first copy always keeps the slot; once it is
// destroyed the slot reads as absent (it is a Ref), so the next copy to wake takes over.
//
//   void GameManager::Awake() {
//     if (!ClaimInstanceSlot(instance, *this, SecondCopy::DestroyObjectNow)) return;
//     ...
//   }
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/World.h"

namespace bv {

// How a second copy goes: its object now (nothing of it runs after this Awake, its children
// included), or at the end of the frame (it still takes part in this frame).
enum class SecondCopy { DestroyObjectNow, DestroyObjectAtFrameEnd };

// True when self holds the slot: it was empty, held by a destroyed copy, or already self.
template <typename T>
bool ClaimInstanceSlot(Ref<T>& slot, T& self, SecondCopy rule) {
  if (!slot || slot.get() == &self) {
    slot = &self;
    return true;
  }
  if (rule == SecondCopy::DestroyObjectNow)
    self.world().DestroyImmediate(&self.object());
  else
    self.world().Destroy(&self.object());
  return false;
}

}  // namespace bv
