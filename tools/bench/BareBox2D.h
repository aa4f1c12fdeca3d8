#pragma once
// Plain Box2D bodies for the benchmarks that measure our physics against Box2D alone.
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <utility>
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

// A copy of one body in `to`: type, pose, velocity, settings, mass and every fixture with its
// shape, material, sensor flag and filter. layerOf gives a fixture's layer (for LayerFilter).
template <typename LayerOf>
b2Body* CopyBody(const b2Body& b, b2World& to, LayerOf layerOf) {
  b2BodyDef def;
  def.type = b.GetType();
  def.position = b.GetPosition();
  def.angle = b.GetAngle();
  def.linearVelocity = b.GetLinearVelocity();
  def.angularVelocity = b.GetAngularVelocity();
  def.linearDamping = b.GetLinearDamping();
  def.angularDamping = b.GetAngularDamping();
  def.gravityScale = b.GetGravityScale();
  def.fixedRotation = b.IsFixedRotation();
  def.bullet = b.IsBullet();
  def.awake = b.IsAwake();
  def.enabled = b.IsEnabled();
  def.allowSleep = b.IsSleepingAllowed();
  b2Body* copy = to.CreateBody(&def);
  // Box2D lists fixtures newest first: copy oldest first so the lists come out alike.
  std::vector<const b2Fixture*> fixtures;
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
  for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
    const b2Fixture* f = *it;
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
  if (b.GetType() == b2_dynamicBody) {
    b2MassData md;
    b.GetMassData(&md);
    copy->SetMassData(&md);
  }
  return copy;
}

// Every body of `from` copied into `to`, oldest first (Box2D lists them newest first), each by
// its original.
template <typename LayerOf>
std::map<const b2Body*, b2Body*> CopyBodies(const b2World& from, b2World& to, LayerOf layerOf) {
  std::vector<const b2Body*> bodies;
  for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
  std::map<const b2Body*, b2Body*> copies;
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) copies[*it] = CopyBody(**it, to, layerOf);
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

// A system that takes a PhysicsWorld's place in the World's frame while it lives (the PhysicsWorld
// stays the World's service, so game code still finds it), and gives the place back after.
class StandIn : public bv::WorldSystem {
 public:
  StandIn(bv::World& world, bv::PhysicsWorld& physics) : world_(world), physics_(physics) {
    world_.RemoveSystem(&physics_);
    world_.Provide(&physics_);
    world_.AddSystem(this);
  }
  ~StandIn() override {
    world_.RemoveSystem(this);
    world_.AddSystem(&physics_);
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

 protected:
  bv::World& world_;
  bv::PhysicsWorld& physics_;
};

// Stands in the World's frame for a PhysicsWorld (which stays the World's service) and times its
// physics steps, so a benchmark can run whole frames and count only the physics in them.
class PhysicsTimer final : public StandIn {
 public:
  PhysicsTimer(bv::World& world, bv::PhysicsWorld& physics) : StandIn(world, physics) {}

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
  double seconds = 0;
};

// A plain b2World that follows one of ours step by step, for benchmarks that play the game: it
// stands in the World's frame for the PhysicsWorld (which stays the World's service) and, at each
// physics step, first brings its copies up to date with the bodies ours has (made with
// CopyBodies, dropped when ours drops them), reads what our sync is about to push (the
// transforms of static and kinematic bodies, the velocities game code gave dynamic ones), then
// times only the Box2D calls that carry it out and its own step: static bodies placed where they
// moved, kinematic bodies given the velocity that reaches their transform (placed when it jumps
// more than two units, as ours), dynamic bodies given their velocity (and placed when game code
// moved them, or they are more than a unit from ours). Then our step runs, untimed,
// so the game goes on as it would.
class BareMirror final : public StandIn {
 public:
  BareMirror(bv::World& world, bv::PhysicsWorld& physics)
      : StandIn(world, physics), game_(physics.backend().b2()), bare_(game_.GetGravity()) {
    bare_.SetAllowSleeping(game_.GetAllowSleeping());
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b)
        if (physics.GetLayerCollision(a, b)) filter_.rows[static_cast<size_t>(a)] |= 1u << b;
    bare_.SetContactFilter(&filter_);
  }

  const b2World& world() const { return bare_; }
  // Seconds in the bare steps since the last call.
  double Take() {
    const double s = seconds_;
    seconds_ = 0;
    return s;
  }

  void OnSceneUnloaded(bv::World& world) override { physics_.OnSceneUnloaded(world); }
  void OnPhysicsStep(bv::World& world, float dt) override {
    Match();
    for (auto& [id, m] : mirrors_) {
      const bv::PhysicsPose pose = bv::PhysicsBackend::ReadPose(m.object->transform());
      m.target = b2Vec2(pose.position.x, pose.position.y);
      m.angle = pose.angle;
      m.velocity = m.game->GetLinearVelocity();
      m.type = m.game->GetType();
      // Moved by game code (ours will place it), or put somewhere new since the last step.
      m.moved = m.target != m.game->GetPosition() || (m.target - m.bare->GetPosition()).Length() > 1;
    }
    seconds_ += Timed([&] {
      for (auto& [id, m] : mirrors_) {
        b2Body* b = m.bare;
        if (b->GetType() != m.type) b->SetType(m.type);
        switch (m.type) {
          case b2_staticBody:
            if (m.target != b->GetPosition()) b->SetTransform(m.target, m.angle);
            break;
          case b2_kinematicBody: {
            const b2Vec2 d = m.target - b->GetPosition();
            if (d.Length() > 2) {
              b->SetTransform(m.target, m.angle);
              b->SetLinearVelocity(b2Vec2(0, 0));
            } else {
              b->SetLinearVelocity((1 / dt) * d);
            }
            break;
          }
          case b2_dynamicBody:
            if (m.moved) b->SetTransform(m.target, m.angle);
            b->SetLinearVelocity(m.velocity);
            break;
        }
      }
      bare_.Step(dt, bv::PhysicsWorld::kVelocityIterations, bv::PhysicsWorld::kPositionIterations);
    });
    physics_.OnPhysicsStep(world, dt);
  }

 private:
  struct Mirror {
    const b2Body* game;
    b2Body* bare;
    const bv::SceneObject* object;
    bool seen;
    b2Vec2 target, velocity;
    float angle;
    b2BodyType type;
    bool moved;
  };

  // Each of our bodies by the oldest collider on it; copies of bodies ours dropped go too.
  void Match() {
    for (auto& [id, m] : mirrors_) m.seen = false;
    made_.clear();
    for (const b2Body* b = game_.GetBodyList(); b; b = b->GetNext()) {
      const bv::Collider* first = nullptr;
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (const bv::Collider* c = bv::PhysicsBackend::ColliderOf(f);
            c && (!first || bv::PhysicsBackend::IdOf(*c) < bv::PhysicsBackend::IdOf(*first)))
          first = c;
      if (!first) continue;
      auto it = mirrors_.find(bv::PhysicsBackend::IdOf(*first));
      if (it != mirrors_.end() && it->second.game == b)
        it->second.seen = true;
      else
        made_.push_back({b, first});
    }
    for (auto it = mirrors_.begin(); it != mirrors_.end();) {
      if (it->second.seen) {
        ++it;
        continue;
      }
      bare_.DestroyBody(it->second.bare);
      it = mirrors_.erase(it);
    }
    // Box2D lists bodies newest first: copy oldest first so the lists come out alike.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      const bv::Rigidbody2D* rb = it->second->attachedRigidbody();
      Mirror m{};
      m.game = it->first;
      m.bare = CopyBody(*it->first, bare_, LayerOf);
      m.object = rb ? &rb->object() : &it->second->object();
      mirrors_[bv::PhysicsBackend::IdOf(*it->second)] = m;
    }
  }
  static int LayerOf(const b2Fixture* f) {
    const bv::Collider* c = bv::PhysicsBackend::ColliderOf(f);
    return c ? c->object().layer() : 0;
  }

  const b2World& game_;
  LayerFilter filter_;  // before bare_, which points at it
  b2World bare_;
  std::map<uint32_t, Mirror> mirrors_;  // by collider id: creation order, as ours lists them
  std::vector<std::pair<const b2Body*, const bv::Collider*>> made_;
  double seconds_ = 0;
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

// Steps after a benchmark's timed loop whose work goes to its counters: the same number on both
// sides of a pair, so their counters can be compared.
constexpr int kCountedSteps = 400;

// Timed steps per repetition, the same on both sides of a pair. Left to the library, each side
// would run as many as fit its time, and the slower one would time (and count after) an earlier
// part of a played scene than the faster: the Arena's arrows and jumps are not the same at step
// 40 000 as at step 60 000.
constexpr int kPairSteps = 100000;

// Runs `step` kCountedSteps more times and reports what `world` held after each.
template <typename Counters, typename Step>
void CountWork(Counters& counters, Step&& step, const b2World& world) {
  WorkCounts work;
  for (int i = 0; i < kCountedSteps; ++i) {
    step();
    work.Add(world);
  }
  work.Report(counters);
}

}  // namespace bench
