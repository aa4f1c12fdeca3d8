#pragma once
// Callbacks posted from any thread, run on the main thread when it drains the queue (once a
// frame, from SdkFrameSystem). This is the only road from an SDK's thread into the game.
//
// Rules worth knowing:
// - A posted callback runs after the poster's own work is done: never capture a pointer whose
//   object may go before the next frame without Clear()ing the queue first.
// - A callback that posts again runs in the next drain, not in this one, so a chain of posts can
//   never starve the frame.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace bv {

class MainThreadQueue {
 public:
  MainThreadQueue();
  void Post(std::function<void()> callback);
  // Main thread. Runs what was posted before the call, in posting order; returns how many ran.
  int RunPending();
  void Clear();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  // Whether pending_ holds anything, written under the lock: RunPending reads it without the lock
  // first, since most frames nothing was posted.
  std::atomic<bool> posted_{false};
  std::vector<std::function<void()>> running_;  // swapped with pending_: no allocation per frame
};

}  // namespace bv
