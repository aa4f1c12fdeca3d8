#include "platform/device/AppLifecycle.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace bv {

void AppLifecycle::AddListener(AppLifecycleListener* listener) {
  BV_ASSERT(listener, "a null lifecycle listener");
  if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
}

void AppLifecycle::RemoveListener(AppLifecycleListener* listener) {
  // During a notification the slot is emptied, not erased: the loop in Report keeps its place.
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  if (notifying_)
    *it = nullptr;
  else
    listeners_.erase(it);
}

void AppLifecycle::Report(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  notifying_ = true;
  // By index: a listener may add another, which then hears the next change, not this one.
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count; ++i)
    if (listeners_[i]) listeners_[i]->OnApplicationPause(paused);
  notifying_ = false;
  std::erase(listeners_, nullptr);
}

}  // namespace bv
