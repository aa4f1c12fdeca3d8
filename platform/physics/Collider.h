#pragma once
// Base of the 2D colliders. A collider gives its object a shape in the physics world: on the
// nearest Rigidbody2D of its object or its parents (a hand or feet trigger on a child moves with
// the character's body), otherwise on a static body of its own. Enabling adds its
// shapes, disabling removes them (and ends its contacts at once). The object's scale applies to the
// shape; a negative x scale (or a half turn about y) mirrors it.
//
// Settings changed at run time (offset, size, isTrigger, friction...) take effect after Refresh().
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"
#include "platform/physics/Bounds.h"

namespace bv {

class PhysicsBackend;
class PhysicsWorld;
class Rigidbody2D;
class ShapeSink;
struct PhysicsBody;

class Collider : public Component {
  BV_COMPONENT(Collider)

 public:
  ~Collider() override;

  Vector2 offset{};
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;

  // The body this collider is part of, when it sits on its object's Rigidbody2D.
  Rigidbody2D* attachedRigidbody() const;
  // True while the collider has its shapes in a physics world.
  bool attached() const;
  // World-space box around the shapes at the object's present transform.
  Bounds bounds() const;
  // Whether a world point lies inside the shapes (triggers included; edges contain no point).
  bool OverlapPoint(Vector2 point) const;
  // Rebuilds the shapes from the present settings.
  void Refresh();

  // The shapes in the body's frame for the object's signed scale (x < 0 mirrors).
  virtual void BuildShapes(ShapeSink& sink, Vector2 scale) const = 0;
  // Shapes that look the same mirrored about the object's vertical axis need no rebuild on a flip.
  virtual bool MirrorSymmetric() const { return offset.x == 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsBackend;
  Ref<PhysicsWorld> physics_;
  PhysicsBody* body_ = nullptr;  // valid while physics_ is alive
  uint32_t physicsId_ = 0;       // creation order in its world; orders query results and contacts
  int builtLayer_ = 0;
  // Where the shapes were made in the body's frame: placement, turn (radians), signed scale.
  Vector2 builtAt_{};
  float builtAngle_ = 0;
  Vector2 builtScale_{1, 1};
  bool registered_ = false;  // between OnEnable and OnDisable
  bool reportedInvalid_ = false;
  bool warnedNoPhysics_ = false;
};

}  // namespace bv
