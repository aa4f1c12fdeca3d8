#pragma once
// The 2D physics world of one game World, on Box2D. The app makes one and adds it with
// world.AddSystem(&physics); bodies and colliders find it through world.Service<PhysicsWorld>()
// when they are enabled (components enabled before it was added stay out of the simulation).
//
// Each physics step: transforms that game code or tweens moved are pushed to their bodies, the
// simulation advances, dynamic bodies write their poses back, and the contact callbacks of the step
// are delivered (see README.md for their order and rules).
//
// Layers are the World's named layers; every pair of layers collides until SetLayerCollision says
// otherwise. The constructor defines the layer "Ground" (the solid world the character stands on).
//
// Destroy order: either the World or this may go first. When this goes first, remove it from the
// World (RemoveSystem) before, so the World does not call it again; components outliving it drop
// their bodies silently.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Layers.h"
#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"
#include "platform/core/WorldSystem.h"
#include "platform/physics/RaycastHit.h"

namespace bv {

class Collider;
class PhysicsBackend;
class RayRegions;
class World;

class PhysicsWorld final : public WorldSystem, public Living {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  Vector2 gravity() const;
  void setGravity(Vector2 g);
  // Off by default: a resting body must still notice triggers and platforms that appear under it.
  void SetAllowSleeping(bool allow);

  // Symmetric; layers outside 0..31 are ignored.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;

  // Closest hit along the ray within distance. An origin inside a collider of the mask hits it at
  // distance 0 (point = origin, normal = -direction). A zero direction hits nothing.
  RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask = LayerMask::Everything(),
                     QueryTriggers triggers = QueryTriggers::Ignore) const;
  // The collider containing the point (the earliest made when several do), or null.
  Collider* OverlapPoint(Vector2 point, LayerMask mask = LayerMask::Everything(),
                         QueryTriggers triggers = QueryTriggers::Ignore) const;
  // A collider overlapping the circle (the earliest made when several do), or null.
  Collider* OverlapCircle(Vector2 center, float radius, LayerMask mask = LayerMask::Everything(),
                          QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Every collider overlapping the circle, each once, earliest made first, as many as fit in
  // results; returns how many were written.
  int OverlapCircleAll(Vector2 center, float radius, std::span<Collider*> results,
                       LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Ignore) const;

  // A stamp of the world as the queries for colliders of the mask's layers see it: while two
  // calls return the same stamp other than 0, every such query gives the same answer, so a caller
  // may keep an answer for the same question. 0 when that cannot be vouched for: a collider of the
  // mask on a body the steps still visit (every Rigidbody2D's, and colliders not yet asleep), or a
  // change not yet taken in by the step.
  uint64_t QueryStamp(LayerMask mask) const;

  // Pushes moved transforms of static and dynamic bodies to the physics world now, for queries that
  // must see a move made since the last step. Steps do this themselves.
  void SyncTransforms();

  int bodyCount() const;

  void OnPhysicsStep(World& world, float dt) override;
  void OnSceneUnloaded(World& world) override;

  // For the physics components.
  PhysicsBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<PhysicsBackend> backend_;
  std::unique_ptr<RayRegions> rayRegions_;  // see Raycast
};

}  // namespace bv
