#pragma once
// A handle to one tween of a Tweener: set its options right after creating it, control it later.
//
//   tweener.LocalMoveTo(object(), target, 0.5f).SetEase(Ease::Linear).SetDelay(0.2f)
//       .SetLoops(-1, LoopType::PingPong).OnComplete([this] { Arrived(); });
//
// A handle is a (tweener, id) pair, cheap to copy and to keep. Once its tween has completed, been
// killed or lost its object it is stale: every call is ignored and the queries read false. It must
// not outlive its Tweener. Options are meant to be set at creation; set later, they apply from the
// next frame (a delay only while the tween has not started).
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace bv {

class Tweener;

class Tween {
 public:
  Tween() = default;

  Tween SetEase(Ease ease);
  // Seconds before the first play, on the tween's own clock (scaled or real). Not repeated.
  Tween SetDelay(float seconds);
  // count: the number of plays; -1 (any negative) plays forever and never completes; 0 and 1
  // play once.
  Tween SetLoops(int count, LoopType type = LoopType::Restart);
  // Called once, when the last play ends (or on Kill(true)); never for a tween that is killed
  // quietly or whose object is destroyed. Replaces an earlier callback.
  Tween OnComplete(std::function<void()> callback);
  // True: advance by real frame time, ignoring the world's time scale.
  Tween SetIgnoreTimeScale(bool ignore = true);

  // complete: first jump to the end value (the end of the current play for an endless tween)
  // and call the completion callback.
  void Kill(bool complete = false);
  void Pause();
  void Resume();
  // Alive and not paused; true during the start delay too.
  bool IsPlaying() const;
  // Not yet completed, killed or ended with its object; paused tweens are alive.
  bool IsAlive() const;
  explicit operator bool() const { return IsAlive(); }
  uint64_t id() const { return id_; }

 private:
  friend class Tweener;
  Tween(Tweener* tweener, uint64_t id) : tweener_(tweener), id_(id) {}
  Tweener* tweener_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace bv
