#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are
// computed from the parent chain on demand, so they are never stale.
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
  void setLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
  Vector3 localEulerAngles() const { return localRotation_.ToEuler(); }
  void setLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::FromEuler(degrees); }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) { localScale_ = s; }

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
  SceneObject& owner_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace bv
