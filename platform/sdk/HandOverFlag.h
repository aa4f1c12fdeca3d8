#pragma once
// A "something happened" flag raised on any thread and taken on the main thread, for hand-overs
// that carry no data (a reward earned while the video played). Take() reads and clears in one
// step, so a flag raised twice before the main thread looks is delivered once, and a flag raised
// while the main thread takes it is never lost: it is seen by this Take() or the next.
#include <atomic>

namespace bv {

class HandOverFlag {
 public:
  void Raise() { raised_.store(true, std::memory_order_release); }
  bool Take() { return raised_.exchange(false, std::memory_order_acq_rel); }
  bool raised() const { return raised_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> raised_{false};
};

}  // namespace bv
