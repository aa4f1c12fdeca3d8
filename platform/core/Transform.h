#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are
// computed from the parent chain on demand, so they are never stale.
//
// changes() counts the writes to this transform (every setter, whether or not the value differs,
// and a move to another parent). A reader that keeps what it derived from a chain of transforms
// may reuse it while every transform up the chain reports the count it saw: the world values
// are a function of the local values and the parents alone. The count is per transform, never
// a time: compare it only with an earlier count of the same transform.
#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace bv {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++changes_;
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    ++changes_;
  }
  Vector3 localEulerAngles() const { return localRotation_.ToEuler(); }
  void setLocalEulerAngles(Vector3 degrees) {
    localRotation_ = Quaternion::FromEuler(degrees);
    ++changes_;
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    ++changes_;
  }

  uint64_t changes() const { return changes_; }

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
  friend class SceneObject;  // counts a change of parent

  SceneObject& owner_;
  uint64_t changes_ = 0;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace bv
