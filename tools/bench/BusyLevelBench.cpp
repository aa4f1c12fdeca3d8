// One physics step of a crowded level (BusyLevel.h: ten moving platforms, four arrow launchers
// with their arrows in flight, twenty special tiles, the character running through goo and
// arrows), beside a bare Box2D step of the same bodies moved the same way. Our step is what the
// world's fixed step runs: the lifts', arrows' and character's fixed updates, then the physics
// step (transform sync, Box2D, write-back, contact callbacks to the tiles). Arrows are fired by
// delayed calls between steps, so the timed loop keeps the ones in flight after the warm-up.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <map>
#include <vector>

#include "game/level/PathMovement.h"
#include "game/level/PushBackArrow.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "tools/bench/BareBox2D.h"
#include "tools/bench/BusyLevel.h"

namespace {

constexpr double kWarmUp = 6;  // every launcher has fired, arrows are in the air

void BM_BusyLevelStep(benchmark::State& state) {
  bench::BusyLevel level;
  if (!level.ok()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  level.Run(kWarmUp);
  bv::World& world = level.runtime->world();
  bv::PhysicsWorld& physics = level.runtime->physics();
  const std::vector<bv::PathMovement*> lifts = level.All<bv::PathMovement>();
  const std::vector<bv::PushBackArrow*> arrows = level.All<bv::PushBackArrow>();
  for (auto _ : state) {
    level.Steer();
    for (bv::PathMovement* lift : lifts) lift->FixedUpdate();
    for (bv::PushBackArrow* arrow : arrows) arrow->FixedUpdate();
    level.player->FixedUpdate();
    physics.OnPhysicsStep(world, static_cast<float>(bench::BusyLevel::kStep));
  }
  state.counters["lifts"] = static_cast<double>(lifts.size());
  state.counters["arrows"] = static_cast<double>(arrows.size());
  state.counters["colliders"] = static_cast<double>(level.All<bv::Collider>().size());
}
BENCHMARK(BM_BusyLevelStep);

// The same bodies in a plain b2World: one body per object with a fixture per collider (sensors
// for triggers), static where ours has no Rigidbody2D, the lifts and arrows placed anew each step
// as ours are, the character a capsule steered like ours.
void BM_BusyLevelBareBox2DStep(benchmark::State& state) {
  bench::BusyLevel level;  // only for its bodies
  if (!level.ok()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  level.Run(kWarmUp);
  const bv::Vector2 g = level.runtime->physics().gravity();
  b2World b2(b2Vec2(g.x, g.y));
  b2.SetAllowSleeping(false);  // as ours

  struct Mover {
    b2Body* body;
    b2Vec2 velocity;  // units per second; lifts turn back every 4 s
    bool turns;
  };
  std::vector<Mover> movers;
  b2Body* character = nullptr;
  std::map<bv::SceneObject*, b2Body*> bodies;
  for (bv::Collider* collider : level.All<bv::Collider>()) {
    bv::SceneObject& object = collider->object();
    const bv::Vector3 at = object.transform().position();
    if (object.GetComponentInParent<bv::PlayerMovement>()) {
      if (!character) {
        character = bench::AddCapsule(b2, at.x, at.y + 0.9f, 0.3f, 0.6f);
        bodies[&object] = character;
      }
      if (dynamic_cast<bv::CapsuleCollider2D*>(collider)) continue;  // the capsule above
    }
    b2Body*& body = bodies[&object];
    if (!body) {
      b2BodyDef def;
      const bv::Rigidbody2D* rb = collider->attachedRigidbody();
      def.type = !rb || rb->bodyType == bv::BodyType::Static ? b2_staticBody
                 : rb->bodyType == bv::BodyType::Kinematic   ? b2_kinematicBody
                                                             : b2_dynamicBody;
      def.fixedRotation = true;
      def.position.Set(at.x, at.y);
      body = b2.CreateBody(&def);
      if (auto* lift = object.GetComponent<bv::PathMovement>()) {
        const bool along = lift->Path.size() > 1 && lift->Path[1].x != 0;
        movers.push_back({body, along ? b2Vec2(lift->Speed, 0) : b2Vec2(0, lift->Speed), true});
      } else if (auto* arrow = object.GetComponent<bv::PushBackArrow>()) {
        const float v = arrow->moveSpeed / static_cast<float>(bench::BusyLevel::kStep);
        movers.push_back({body, b2Vec2(arrow->moveDirection.x * v, arrow->moveDirection.y * v), false});
      }
    }
    const bv::Bounds box = collider->bounds();
    b2PolygonShape shape;
    shape.SetAsBox(box.size.x / 2, box.size.y / 2, b2Vec2(box.center.x - at.x, box.center.y - at.y), 0);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = collider->isTrigger;
    body->CreateFixture(&fixture);
  }
  if (!character) {
    state.SkipWithError("no character in the level");
    return;
  }

  int step = 0;
  const float dt = static_cast<float>(bench::BusyLevel::kStep);
  for (auto _ : state) {
    const float vx = (step / 100) % 2 == 0 ? 8.f : -8.f;
    character->SetLinearVelocity(b2Vec2(vx, character->GetLinearVelocity().y));
    if (step % 50 == 0) character->ApplyLinearImpulseToCenter(b2Vec2(0, 6.3f * character->GetMass()), true);
    const float sign = !((step / 200) % 2) ? 1.f : -1.f;
    for (Mover& m : movers) {
      const b2Vec2 v = m.turns ? sign * m.velocity : m.velocity;
      m.body->SetTransform(m.body->GetPosition() + dt * v, 0);
    }
    ++step;
    b2.Step(dt, bv::PhysicsWorld::kVelocityIterations, bv::PhysicsWorld::kPositionIterations);
  }
  state.counters["bodies"] = static_cast<double>(b2.GetBodyCount());
  state.counters["movers"] = static_cast<double>(movers.size());
}
BENCHMARK(BM_BusyLevelBareBox2DStep);

}  // namespace
