#include "platform/sdk/SdkWorker.h"

namespace bv {

SdkWorker::SdkWorker() : thread_([this] { Loop(); }) {}

SdkWorker::~SdkWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SdkWorker::Schedule(double dueSeconds, std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  work_.emplace(std::make_pair(dueSeconds, sequence_++), std::move(work));
  // Nothing to wake: the worker only runs work that AdvanceTo (or work already running) made due.
}

bool SdkWorker::DueLocked() const { return !work_.empty() && work_.begin()->first.first <= horizon_; }

void SdkWorker::AdvanceTo(double now) {
  std::unique_lock lock(mutex_);
  if (now > horizon_) horizon_ = now;
  if (!DueLocked() && !running_) return;
  pumping_ = true;
  wake_.notify_one();
  done_.wait(lock, [this] { return stop_ || (!DueLocked() && !running_); });
  pumping_ = false;
}

bool SdkWorker::idle() const {
  std::lock_guard lock(mutex_);
  return !running_ && !DueLocked();
}

void SdkWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Only while the main thread waits in AdvanceTo: a wake-up at any other moment (a spurious one)
    // finds nothing to run, so the SDKs' events never overlap the main thread's frame.
    wake_.wait(lock, [this] { return stop_ || (pumping_ && DueLocked()); });
    if (stop_) break;
    auto next = work_.begin();
    std::function<void()> work = std::move(next->second);
    work_.erase(next);
    running_ = true;
    lock.unlock();
    work();
    lock.lock();
    running_ = false;
    if (!DueLocked()) done_.notify_all();
  }
  running_ = false;
  done_.notify_all();
}

}  // namespace bv
