#pragma once
// Back end only: one Box2D body and what ties it to a scene object. Made and owned by
// PhysicsBackend; components keep a plain pointer that is valid while their PhysicsWorld lives.
// Box2D is only named here; the sources that call the body include it themselves.
#include <array>
#include <vector>

#include "platform/core/Liveness.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/physics/Rigidbody2D.h"

class b2Body;

namespace bv {

class Collider;
class SceneObject;

struct PhysicsBody {
  b2Body* body = nullptr;
  SceneObject* object = nullptr;
  Ref<SceneObject> objectRef;
  Rigidbody2D* rigidbody = nullptr;  // null: the static body of one collider without a Rigidbody2D
  std::vector<Collider*> colliders;  // attach order; on the object or below it
  // The object's pose as the physics last read or wrote it; a difference means someone moved it.
  Vector2 syncedPosition{};
  float syncedAngle = 0;  // radians
  // The world rotation last read and what it means in 2D, so unchanged rotations cost no trigonometry.
  Quaternion seenRotation{};
  float seenAngle = 0;
  bool seenMirrored = false;
  bool leftWorld = false;  // warned once that it was stopped at the world's edge

  // The local transforms from the object up to its root when the pose was last read, and that
  // pose: world values are a function of these alone, so while they are bit for bit the same the
  // pose is too, and a resting body costs no transform arithmetic. depth < 0: nothing kept.
  struct ChainLevel {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  static constexpr int kKeptChain = 8;
  struct KeptPose {
    std::array<ChainLevel, kKeptChain> chain;
    int depth = -1;
    Vector2 position{}, scale{1, 1};
    float angle = 0;
  } kept;

  // Rigidbody2D settings as last given to Box2D.
  struct Applied {
    BodyType type = BodyType::Static;
    float mass = 0, gravityScale = 1, linearDamping = 0, angularDamping = 0;
    bool fixedRotation = false;
  } applied;
};

}  // namespace bv
