/*
 * Carries out handle calls by looking the tween up by id in its Tweener each time, so no pointer
 * to an entry is kept between calls. An empty handle or an id no longer found turns the call into
 * a no-op. Setters return a copy naming the same tween, which is what makes chaining work.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/tween/Tweener.h"

namespace bv {

Tween Tween::SetEase(Ease ease) {
  if (auto* e = tweener_ ? tweener_->Find(id_) : nullptr) e->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) {
  // Negative, NaN and infinite delays become 0.
  if (auto* e = tweener_ ? tweener_->Find(id_) : nullptr; e && !e->started)
    e->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) {
  if (auto* e = tweener_ ? tweener_->Find(id_) : nullptr) {
    // Endless is stored as exactly -1, so -5 becomes -1, and 0 becomes one play.
    e->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    e->loopType = type;
  }
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
  if (auto* e = tweener_ ? tweener_->Find(id_) : nullptr) e->onComplete = std::move(callback);
  return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) {
  if (auto* e = tweener_ ? tweener_->Find(id_) : nullptr) e->ignoreTimeScale = ignore;
  return *this;
}

void Tween::Kill(bool complete) {
  if (tweener_) tweener_->Kill(id_, complete);
}

void Tween::Pause() {
  if (auto* e = tweener_ ? tweener_->Find(id_) : nullptr) e->paused = true;
}

void Tween::Resume() {
  if (auto* e = tweener_ ? tweener_->Find(id_) : nullptr) e->paused = false;
}

bool Tween::IsPlaying() const {
  auto* e = tweener_ ? tweener_->Find(id_) : nullptr;
  return e && !e->paused;
}

bool Tween::IsAlive() const { return tweener_ && tweener_->Find(id_); }

}  // namespace bv
