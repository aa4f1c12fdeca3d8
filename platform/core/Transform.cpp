/*
 * Derives world values by recursing up the parent chain and stores only local ones. Points are
 * mapped outward by TransformPoint and back by InverseTransformPoint, and the world setters use
 * the inverse direction to turn their argument into a local value before storing it. Each setter
 * here ends in Counted(), which bumps the change count and, if a watch is set, reaches
 * TellWatcher.
 */
#include "platform/core/Transform.h"

#include <atomic>

#include "platform/core/SceneObject.h"

namespace bv {
namespace {
// A zero axis inverts to 0 instead of infinity, so a flattened object yields finite local points:
// scale (2, 0, 4) gives (0.5, 0, 0.25).
Vector3 SafeInverse(Vector3 s) {
  auto inv = [](float v) { return v == 0 ? 0.f : 1.f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

// 2^32 writes apart: a transform would have to be written four billion times to reach the next
// one's start. Atomic, as worlds may be built on other threads (tests, the loader).
uint64_t Transform::FreshChangesStart() {
  static std::atomic<uint64_t> next{0};
  // Relaxed order is enough: callers need distinct starts, and no other data is published through
  // this counter.
  return next.fetch_add(uint64_t{1} << 32, std::memory_order_relaxed);
}

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move. Unrotated, with scale 2 and position (5, 0, 0), local (1, 0, 0)
  // lands at (7, 0, 0) in the parent.
  Vector3 p = localPosition_ + localRotation_.Rotate(Vector3::Scale(localScale_, local));
  const Transform* t = parent();
  return t ? t->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* t = parent();
  Vector3 inParent = t ? t->InverseTransformPoint(world) : world;
  return Vector3::Scale(SafeInverse(localScale_), localRotation_.Inverse().Rotate(inParent - localPosition_));
}

Vector3 Transform::position() const {
  const Transform* t = parent();
  return t ? t->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 worldPosition) {
  const Transform* t = parent();
  localPosition_ = t ? t->InverseTransformPoint(worldPosition) : worldPosition;
  Counted();
}

Quaternion Transform::rotation() const {
  const Transform* t = parent();
  return t ? (t->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::setRotation(Quaternion worldRotation) {
  const Transform* t = parent();
  // World is parent times local, so the parent's inverse must multiply from the left; quaternion
  // products do not commute.
  localRotation_ = (t ? t->rotation().Inverse() * worldRotation : worldRotation).Normalized();
  Counted();
}

bool Transform::WatchNextWrite(TransformWatcher& watcher) const {
  // The id decides, as the old pointer may dangle; a dead watcher's slot is simply taken over.
  if (watcher_ && watcher_ != &watcher && Liveness::IsAlive(watcherId_)) return false;
  watcher_ = &watcher;
  watcherId_ = watcher.watcherId();
  return true;
}

void Transform::TellWatcher() const {
  TransformWatcher* watcher = watcher_;
  const bool alive = Liveness::IsAlive(watcherId_);
  watcher_ = nullptr;  // spent, before the call: a watcher may watch again from inside it
  if (alive) watcher->OnWatchedWrite();
}

Vector3 Transform::lossyScale() const {
  const Transform* t = parent();
  return t ? Vector3::Scale(t->lossyScale(), localScale_) : localScale_;
}

}  // namespace bv
