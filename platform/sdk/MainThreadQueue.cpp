#include "platform/sdk/MainThreadQueue.h"

namespace bv {

MainThreadQueue::MainThreadQueue() {
  pending_.reserve(32);
  running_.reserve(32);
}

void MainThreadQueue::Post(std::function<void()> callback) {
  if (!callback) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(callback));
}

int MainThreadQueue::RunPending() {
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return 0;
    running_.swap(pending_);
  }
  // Run unlocked: a callback may post, and another thread may post meanwhile.
  const int count = static_cast<int>(running_.size());
  for (auto& callback : running_) callback();
  running_.clear();
  return count;
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

bool MainThreadQueue::empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace bv
