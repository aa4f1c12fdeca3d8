// Cost of our physics step (transform sync, Box2D step, write-back, contact delivery) against a
// bare Box2D step of the same scene: flat ground, a wall, 50 static boxes and one running capsule.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "tools/bench/BareBox2D.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kBoxes = 50;

struct Block {
  float x, y, w, h;
};

Block BlockAt(int i) {
  return {-24.f + static_cast<float>(i % 25) * 2.f, 2.f + static_cast<float>(i / 25) * 3.f, 1, 1};
}

// Runs back and forth between the wall and the far end of the ground.
float RunSpeed(int step) { return (step / 200) % 2 == 0 ? 5.f : -5.f; }

void BM_PhysicsWorldStep(benchmark::State& state) {
  bv::Log log;
  bv::World world(log);
  bv::PhysicsWorld physics(world);
  world.AddSystem(&physics);
  auto box = [&](const char* name, Block b) {
    bv::SceneObject* o = world.CreateObject(name);
    o->transform().setPosition({b.x, b.y, 0});
    world.BeginBatch();
    o->AddComponent<bv::BoxCollider2D>()->size = {b.w, b.h};
    world.CommitBatch();
  };
  box("ground", {0, -0.5f, 60, 1});
  box("wall", {25, 2, 1, 4});
  for (int i = 0; i < kBoxes; ++i) box("block", BlockAt(i));
  bv::SceneObject* player = world.CreateObject("player");
  player->transform().setPosition({0, 0.5f, 0});
  world.BeginBatch();
  auto* rb = player->AddComponent<bv::Rigidbody2D>();
  player->AddComponent<bv::CapsuleCollider2D>()->size = {0.5f, 1};
  world.CommitBatch();

  int step = 0;
  for (auto _ : state) {
    rb->setVelocity({RunSpeed(step++), rb->velocity().y});
    physics.OnPhysicsStep(world, kDt);
  }
  benchmark::DoNotOptimize(rb->position());
  world.RemoveSystem(&physics);
}
BENCHMARK(BM_PhysicsWorldStep);

void BM_BareBox2DStep(benchmark::State& state) {
  b2World b2(b2Vec2(0, -9.81f));
  b2.SetAllowSleeping(false);  // as ours
  auto box = [&](Block b) { bench::AddStaticBox(b2, b.x, b.y, b.w, b.h); };
  box({0, -0.5f, 60, 1});
  box({25, 2, 1, 4});
  for (int i = 0; i < kBoxes; ++i) box(BlockAt(i));
  b2Body* capsule = bench::AddCapsule(b2, 0, 0.5f, 0.25f, 0.25f);
  b2MassData md;
  capsule->GetMassData(&md);
  md.mass = 1;
  capsule->SetMassData(&md);

  int step = 0;
  for (auto _ : state) {
    capsule->SetLinearVelocity(b2Vec2(RunSpeed(step++), capsule->GetLinearVelocity().y));
    b2.Step(kDt, bv::PhysicsWorld::kVelocityIterations, bv::PhysicsWorld::kPositionIterations);
  }
  benchmark::DoNotOptimize(capsule->GetPosition());
}
BENCHMARK(BM_BareBox2DStep);

}  // namespace
