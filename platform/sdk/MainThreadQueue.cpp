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
  posted_.store(true, std::memory_order_release);
}

int MainThreadQueue::RunPending() {
  // A post racing this read is run by the next drain, as if it had come just after the call.
  if (!posted_.load(std::memory_order_acquire)) return 0;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return 0;
    running_.swap(pending_);
    posted_.store(false, std::memory_order_relaxed);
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
  posted_.store(false, std::memory_order_relaxed);
}

bool MainThreadQueue::empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace bv
