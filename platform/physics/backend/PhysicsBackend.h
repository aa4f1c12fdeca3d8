#pragma once
// Back end only (includes Box2D): the Box2D world behind a PhysicsWorld, its bodies and the layer
// filter; the contacts go through its ContactLedger. The physics components call in here; game
// code never does.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/backend/ContactLedger.h"

namespace bv {

class Collider;
class PhysicsWorld;
class Rigidbody2D;
class SceneObject;
class Transform;
class World;
enum class BodyType;
struct PhysicsBody;

// An object's placement as the 2D physics sees it. A half turn about y shows as a negative x scale.
struct PhysicsPose {
  Vector2 position{};
  float angle = 0;  // radians about z
  Vector2 scale{1, 1};
};

class PhysicsBackend final : public b2ContactFilter, private TransformWatcher {
 public:
  PhysicsBackend(World& world, PhysicsWorld& owner);
  ~PhysicsBackend() override;
  PhysicsBackend(const PhysicsBackend&) = delete;
  PhysicsBackend& operator=(const PhysicsBackend&) = delete;

  World& world() const { return world_; }
  b2World& b2() { return b2_; }
  const b2World& b2() const { return b2_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }

  static PhysicsPose ReadPose(const Transform& t);
  // The same, remembering the rotation's meaning and, while the transforms up to the root are
  // untouched, the whole pose.
  static PhysicsPose ReadPose(PhysicsBody& pb);
  // Whether the pose ReadPose kept still stands: no transform up the chain was written since.
  static bool KeptPoseHolds(const PhysicsBody& pb);
  // Whether a quiet body may be passed over: its layer and the pose it kept still stand.
  static bool RestsAsBefore(const PhysicsBody& pb);
  // Whether only the object's own position was written since: the rest of the pose still holds.
  static bool MovedOnly(const PhysicsBody& pb);
  static PhysicsPose ComputePose(PhysicsBody& pb);
  static Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);  // 2.4.1 has no const getter
  }
  static uint32_t IdOf(const Collider& c);
  bool Accepts(const b2Fixture* f, LayerMask mask, QueryTriggers triggers) const;
  // See PhysicsWorld::QueryStamp.
  uint64_t QueryStamp(LayerMask mask) const;

  // ---- bodies and shapes ----
  void AttachRigidbody(Rigidbody2D& rb);
  void DetachRigidbody(Rigidbody2D& rb);
  void AttachCollider(Collider& c);
  // Removes the collider's shapes; with deliverExits its ended contacts are reported at once.
  void DetachCollider(Collider& c, bool deliverExits);
  void SetBodyType(Rigidbody2D& rb, BodyType type);
  void ApplyMass(PhysicsBody& pb);

  // ---- layers ----
  void SetLayerCollision(int a, int b, bool collide);
  bool LayerCollides(int a, int b) const;

  // ---- the step ----
  // A force was given to a body: Box2D's accumulated forces are cleared after the next step.
  void NoteForce() { forcesToClear_ = true; }
  void SyncTransforms();
  void Step(float dt);
  void OnSceneUnloaded();

  // Box2D's contact filter: the layer matrix.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  PhysicsBody* CreateBody(SceneObject& object, BodyType type, Rigidbody2D* rb);
  void DestroyBody(PhysicsBody* pb);
  void BuildFixtures(Collider& c, PhysicsBody& pb);
  void DestroyFixtures(Collider& c, PhysicsBody& pb);
  struct ShapeFrame {
    Vector2 at{};
    float angle = 0;
    Vector2 scale{1, 1};
  };
  // A collider's placement in its body's frame, from the transforms (bodyPose: the body object's).
  static ShapeFrame FrameOf(const Collider& c, const PhysicsBody& pb, const PhysicsPose& bodyPose);
  Rigidbody2D* NearestBody(const Collider& c) const;
  void Reshape(Collider& c, PhysicsBody& pb, const PhysicsPose& bodyPose);
  void ApplySettings(PhysicsBody& pb);
  void FollowTransform(PhysicsBody& pb, const PhysicsPose& pose, float dt);
  void SyncBeforeStep(float dt);
  void SyncAfterStep();
  // A pose beyond the world (or not a number) is moved to its edge and the body stopped, with one
  // warning per body.
  void KeepInWorld(PhysicsBody& pb, PhysicsPose& pose, const SceneObject& object);
  void WriteBack(PhysicsBody& pb);
  // Resting static bodies sleep: out of the list the steps walk, watching the transforms up their
  // chain, so a level's hundreds of still colliders cost nothing per step.
  void OnWatchedWrite() override {
    wakeCheck_ = true;
    ++queryRevision_;
  }
  bool WatchChain(const PhysicsBody& pb);
  bool FallAsleep(PhysicsBody& pb);
  void Wake(PhysicsBody& pb);
  void WakeChanged();
  void RebuildAwake();

  World& world_;
  PhysicsWorld& owner_;
  ContactLedger contacts_;  // Box2D's contact listener; outlives b2_
  b2World b2_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // creation order
  // The bodies the steps visit, in creation order (Box2D hears of them in that order, asleep or
  // not), and the sleeping rest.
  std::vector<PhysicsBody*> awake_;
  std::vector<PhysicsBody*> asleep_;
  bool wakeCheck_ = false;     // a watched transform was written: some sleeper may have to wake
  bool rebuildAwake_ = false;  // a sleeper woke outside a step: awake_ is made anew before the next
  // Counts every change to the sleepers and to the shapes (see QueryStamp); never 0.
  uint64_t queryRevision_;
  std::array<uint32_t, 32> layerMatrix_;
  uint32_t nextColliderId_ = 1;
  bool stepping_ = false;
  bool forcesToClear_ = false;
};

}  // namespace bv
