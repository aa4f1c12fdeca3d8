#include "platform/sdk/SdkWorker.h"

#include <algorithm>
#include <limits>

namespace bv {

SdkWorker::SdkWorker() : earliestDue_(std::numeric_limits<double>::infinity()), thread_([this] { Loop(); }) {}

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
  NoteEarliestLocked();
  // Nothing to wake: the worker only runs work that AdvanceTo (or work already running) made due.
}

bool SdkWorker::DueLocked() const {
  return !work_.empty() && work_.begin()->first.first <= horizon_.load(std::memory_order_relaxed);
}

void SdkWorker::NoteEarliestLocked() {
  earliestDue_.store(work_.empty() ? std::numeric_limits<double>::infinity() : work_.begin()->first.first,
                     std::memory_order_release);
}

void SdkWorker::AdvanceTo(double now) {
  const double horizon = std::max(horizon_.load(std::memory_order_relaxed), now);
  horizon_.store(horizon, std::memory_order_relaxed);
  // The common frame, nothing due: no lock taken. Work scheduled on the main thread, or by work
  // during the last AdvanceTo, is already seen here; work another thread schedules meanwhile
  // counts as scheduled after this call, as it would had it taken the lock a moment later. The
  // worker is never running here: it runs only while the main thread waits below.
  if (earliestDue_.load(std::memory_order_acquire) > horizon) return;
  std::unique_lock lock(mutex_);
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
    NoteEarliestLocked();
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
