#pragma once
// Back end only: one Box2D body and what ties it to a scene object. Made and owned by
// PhysicsBackend; components keep a plain pointer that is valid while their PhysicsWorld lives.
// Box2D is only named here; the sources that call the body include it themselves.
#include <cstdint>
#include <vector>

#include "platform/core/ChainStamp.h"
#include "platform/core/Liveness.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/physics/Rigidbody2D.h"

class b2Body;

namespace bv {

class Collider;
class SceneObject;
class Transform;

// The fields every step reads of every body come first, so a body passed over costs few cache lines.
struct PhysicsBody {
  b2Body* body = nullptr;
  SceneObject* object = nullptr;
  Ref<SceneObject> objectRef;
  Rigidbody2D* rigidbody = nullptr;  // null: the static body of one collider without a Rigidbody2D
  // A static body of colliders alone (no Rigidbody2D) that the last sync left with nothing to do
  // while its pose and layer stay as they are: inside the world, at its synced pose, every
  // collider on the object itself, built for this pose and layer. Such a body is passed over
  // before and after the step until a transform up its chain is written. Cleared whenever its
  // shapes are made or removed, and whenever the pose is read anew (a read between steps, as by
  // SyncTransforms, takes in a change the step must still act on).
  bool quiet = false;
  // Passed over as quiet this many steps in a row; a body quiet long enough leaves the steps'
  // list altogether (asleep) and waits for a watched transform of its chain to be written.
  uint8_t quietSteps = 0;
  bool asleep = false;
  int quietLayer = 0;
  // The pose last read, with the transforms from the object up to its root it came from: world
  // values are a function of those transforms alone, so while the stamp holds the pose does too,
  // and a resting body costs no transform arithmetic. Nothing kept while the stamp is not.
  struct KeptPose {
    ChainStamp stamp;
    Vector2 position{}, scale{1, 1};
    float angle = 0;
    // The object's own local rotation and scale then: a write that left them (and the parents)
    // as they were moved the object only, and only the position is worked out anew.
    Quaternion ownRotation{};
    Vector3 ownScale{1, 1, 1};
  } kept;
  std::vector<Collider*> colliders;  // attach order; on the object or below it
  // The object's pose as the physics last read or wrote it; a difference means someone moved it.
  Vector2 syncedPosition{};
  float syncedAngle = 0;  // radians
  // The world rotation last read and what it means in 2D, so unchanged rotations cost no trigonometry.
  Quaternion seenRotation{};
  float seenAngle = 0;
  bool seenMirrored = false;
  bool leftWorld = false;  // warned once that it was stopped at the world's edge

  // Rigidbody2D settings as last given to Box2D.
  struct Applied {
    BodyType type = BodyType::Static;
    float mass = 0, gravityScale = 1, linearDamping = 0, angularDamping = 0;
    bool fixedRotation = false;
  } applied;
};

}  // namespace bv
