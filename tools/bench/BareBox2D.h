#pragma once
// Plain Box2D bodies for the benchmarks that measure our physics against Box2D alone.
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/backend/PhysicsBackend.h"

namespace bench {

// The layer matrix as a contact filter on fixtures that carry their layer (the layer + 1 in the
// user data): the filtering our physics does on every new pair, with nothing else around it.
class LayerFilter final : public b2ContactFilter {
 public:
  std::array<uint32_t, 32> rows{};
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const uintptr_t la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
    return la && lb && ((rows[la - 1] >> (lb - 1)) & 1u);
  }
};

// A copy of every body of `from` in `to`: type, pose, velocity, settings, mass and every fixture
// with its shape, material, sensor flag and filter. layerOf gives a fixture's layer (for
// LayerFilter). Returns each copied body by its original.
template <typename LayerOf>
std::map<const b2Body*, b2Body*> CopyBodies(const b2World& from, b2World& to, LayerOf layerOf) {
  std::map<const b2Body*, b2Body*> copies;
  // Box2D lists bodies and fixtures newest first: copy oldest first so the lists come out alike.
  std::vector<const b2Body*> bodies;
  for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    const b2Body* b = *it;
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    def.allowSleep = b->IsSleepingAllowed();
    b2Body* copy = to.CreateBody(&def);
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto fi = fixtures.rbegin(); fi != fixtures.rend(); ++fi) {
      const b2Fixture* f = *fi;
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      fd.userData.pointer = static_cast<uintptr_t>(layerOf(f) + 1);
      copy->CreateFixture(&fd);
    }
    if (b->GetType() == b2_dynamicBody) {
      b2MassData md;
      b->GetMassData(&md);
      copy->SetMassData(&md);
    }
    copies[b] = copy;
  }
  return copies;
}

// A plain b2World with the bodies of one of ours as they stand: the same shapes, settings, layer
// filter, gravity and sleeping rule, so the two simulate the same scene.
struct BareWorld {
  explicit BareWorld(bv::PhysicsWorld& physics) : game(physics.backend().b2()), world(game.GetGravity()) {
    world.SetAllowSleeping(game.GetAllowSleeping());
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b)
        if (physics.GetLayerCollision(a, b)) filter.rows[static_cast<size_t>(a)] |= 1u << b;
    world.SetContactFilter(&filter);
    copies = CopyBodies(game, world, [](const b2Fixture* f) {
      const bv::Collider* c = bv::PhysicsBackend::ColliderOf(f);
      return c ? c->object().layer() : 0;
    });
  }
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  // The copy of the body that carries the object's colliders (its Rigidbody2D's, or its own).
  b2Body* BodyOf(const bv::SceneObject& object) const {
    for (const b2Body* b = game.GetBodyList(); b; b = b->GetNext())
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        const bv::Collider* c = bv::PhysicsBackend::ColliderOf(f);
        const bv::Rigidbody2D* rb = c ? c->attachedRigidbody() : nullptr;
        if (c && (&c->object() == &object || (rb && &rb->object() == &object))) return copies.at(b);
      }
    return nullptr;
  }

  const b2World& game;
  LayerFilter filter;  // before world, which points at it
  b2World world;
  std::map<const b2Body*, b2Body*> copies;
};

// Seconds that fn takes, for benchmarks that time only part of each iteration (UseManualTime):
// both sides of a comparison time theirs this way, so the clock's own cost is the same on both.
template <typename Fn>
double Timed(Fn&& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Stands in the World's frame for a PhysicsWorld (which stays the World's service) and times its
// physics steps, so a benchmark can run whole frames and count only the physics in them.
class PhysicsTimer final : public bv::WorldSystem {
 public:
  PhysicsTimer(bv::World& world, bv::PhysicsWorld& physics) : world_(world), physics_(physics) {
    world_.RemoveSystem(&physics_);
    world_.Provide(&physics_);
    world_.AddSystem(this);
  }
  ~PhysicsTimer() override {
    world_.RemoveSystem(this);
    world_.AddSystem(&physics_);
  }
  PhysicsTimer(const PhysicsTimer&) = delete;
  PhysicsTimer& operator=(const PhysicsTimer&) = delete;

  void OnPhysicsStep(bv::World& world, float dt) override {
    seconds += Timed([&] { physics_.OnPhysicsStep(world, dt); });
  }
  void OnSceneUnloaded(bv::World& world) override { physics_.OnSceneUnloaded(world); }
  // Seconds in physics steps since the last call.
  double Take() {
    const double s = seconds;
    seconds = 0;
    return s;
  }

 private:
  bv::World& world_;
  bv::PhysicsWorld& physics_;
  double seconds = 0;
};

// What a b2World holds after a step, for showing that two benchmarks simulate the same scene:
// averaged over the steps passed to Add.
struct WorkCounts {
  double steps = 0, bodies = 0, fixtures = 0, contacts = 0, touching = 0, awake = 0;

  void Add(const b2World& world) {
    ++steps;
    bodies += world.GetBodyCount();
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      if (b->GetType() != b2_staticBody && b->IsAwake()) ++awake;
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    }
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
      ++contacts;
      if (c->IsTouching()) ++touching;
    }
  }
  template <typename Counters>
  void Report(Counters& counters) const {
    if (steps == 0) return;
    counters["bodies"] = bodies / steps;
    counters["fixtures"] = fixtures / steps;
    counters["contacts"] = contacts / steps;
    counters["touching"] = touching / steps;
    counters["moving"] = awake / steps;
  }
};

}  // namespace bench
