#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are
// computed from the parent chain on demand, so they are never stale.
//
// changes() counts the writes to this transform (every setter, whether or not the value differs,
// and a move to another parent). A reader that keeps what it derived from a chain of transforms
// may reuse it while every transform up the chain reports the count it saw: the world values
// are a function of the local values and the parents alone. The count is per transform, never
// a time: compare it only with an earlier count kept of the transform at the same address. Each
// transform counts from a start of its own, so one made later at the address of one gone never
// shows a count the other showed.
//
// A reader with many such chains that rarely change can ask instead to hear of the next write
// (WatchNextWrite) and poll nothing until then. The watch is spent by that write, so a transform
// written every frame costs its watcher one call, and a transform nobody watches pays one test.
#include <cstdint>

#include "platform/core/Liveness.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace bv {

class SceneObject;

// Hears that a transform it watches was written (or its object's layer set to another), once per
// watch. Watches outlive their watcher safely: a write after the watcher is gone tells nobody.
class TransformWatcher {
 public:
  TransformWatcher() : life_(Liveness::Acquire()) {}
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;
  LifeId watcherId() const { return life_; }
  // Runs inside the write: it must not write transforms or reach the scene.
  virtual void OnWatchedWrite() = 0;

 protected:
  virtual ~TransformWatcher() { Liveness::Release(life_); }

 private:
  LifeId life_;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner), changes_(FreshChangesStart()) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    Counted();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    Counted();
  }
  Vector3 localEulerAngles() const { return localRotation_.ToEuler(); }
  // Returns the rotation stored: reading it back from the transform at once would wait on the
  // store (an animated bone does it for every turn it writes).
  Quaternion setLocalEulerAngles(Vector3 degrees) {
    const Quaternion q = Quaternion::FromEuler(degrees);
    localRotation_ = q;
    Counted();
    return q;
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    Counted();
  }

  uint64_t changes() const { return changes_; }
  // Tells watcher at the next write of this transform. False when another watcher, still alive,
  // holds the watch: one watcher at a time, so that one must go on polling.
  // Watching is not a write: a const transform may be watched.
  bool WatchNextWrite(TransformWatcher& watcher) const;

  Vector3 position() const;
  void setPosition(Vector3 worldPosition);
  Quaternion rotation() const;
  void setRotation(Quaternion worldRotation);
  Vector3 eulerAngles() const { return rotation().ToEuler(); }
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::FromEuler(degrees)); }
  // Product of the scales up the chain (exact without rotations between, as in 2D play).
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 right() const { return rotation().Rotate({1, 0, 0}); }
  Vector3 up() const { return rotation().Rotate({0, 1, 0}); }

  void Translate(Vector3 delta) { setPosition(position() + delta); }

 private:
  friend class SceneObject;  // counts a change of parent, tells of a change of layer

  void Counted() {
    ++changes_;
    if (watcher_) TellWatcher();
  }
  void TellWatcher() const;
  static uint64_t FreshChangesStart();

  SceneObject& owner_;
  uint64_t changes_;
  mutable TransformWatcher* watcher_ = nullptr;  // followed only while watcherId_ is alive
  mutable LifeId watcherId_{};
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace bv
