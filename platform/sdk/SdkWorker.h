#pragma once
// The one thread the simulated SDKs raise their events on, as the real SDKs raise theirs off the
// main thread. Work is scheduled for a time on the SdkClock; AdvanceTo(now), called by the main
// thread once a frame, lets the worker run everything due by then and waits until it has. So the
// events of a headless run land in the same frame every time, yet always on the worker.
//
// Rules worth knowing:
// - Work runs on the worker thread: it may touch only what is locked or atomic, and reaches the
//   game only through a MainThreadQueue or a HandOverFlag.
// - Work runs only while the main thread waits in AdvanceTo, never beside its frame: a listener
//   the main thread withdraws from an SDK outside AdvanceTo is not being called, and never is again.
// - Work due at the same time runs in scheduling order. Work scheduled by work, due by the
//   current horizon, runs in the same AdvanceTo.
// - The destructor stops the thread; work still waiting is dropped, never run. Whatever the work
//   points at must outlive the worker (declare the worker after it).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace bv {

class SdkWorker {
 public:
  SdkWorker();
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Any thread.
  void Schedule(double dueSeconds, std::function<void()> work);
  // Main thread: run all work due at or before now, then return.
  void AdvanceTo(double now);
  bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
  bool idle() const;

 private:
  void Loop();
  bool DueLocked() const;
  void NoteEarliestLocked();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::map<std::pair<double, uint64_t>, std::function<void()>> work_;
  uint64_t sequence_ = 0;
  // Atomic so that AdvanceTo can tell "nothing due" without the lock, as it can on most frames.
  // earliestDue_ mirrors work_'s first due time (infinity when empty) and is written under the
  // lock; horizon_ is written by the main thread alone and never moves back.
  std::atomic<double> earliestDue_;
  std::atomic<double> horizon_{-1};
  bool running_ = false;
  bool pumping_ = false;  // the main thread waits in AdvanceTo
  bool stop_ = false;
  std::thread thread_;  // last: starts once everything above is built
};

}  // namespace bv
