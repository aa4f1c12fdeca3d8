// Cost of our physics step (transform sync, Box2D step, write-back, contact delivery) against a
// bare Box2D step of the same scene: flat ground, a wall, 50 static boxes and one running capsule.
// The bare world is a copy of ours (BareWorld), so shapes, materials and masses are the same.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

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

struct Scene {
  bv::Log log;
  bv::World world{log};
  bv::PhysicsWorld physics{world};
  bv::Rigidbody2D* rb = nullptr;
  bv::SceneObject* player = nullptr;

  Scene() {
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
    player = world.CreateObject("player");
    player->transform().setPosition({0, 0.5f, 0});
    world.BeginBatch();
    rb = player->AddComponent<bv::Rigidbody2D>();
    player->AddComponent<bv::CapsuleCollider2D>()->size = {0.5f, 1};
    world.CommitBatch();
  }
  ~Scene() { world.RemoveSystem(&physics); }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
  Scene scene;
  int step = 0;
  auto run = [&] {
    scene.rb->setVelocity({RunSpeed(step++), scene.rb->velocity().y});
    scene.physics.OnPhysicsStep(scene.world, kDt);
  };
  for (auto _ : state) state.SetIterationTime(bench::Timed(run));
  bench::CountWork(state.counters, run, scene.physics.backend().b2());
  benchmark::DoNotOptimize(scene.rb->position());
}
BENCHMARK(BM_PhysicsWorldStep)->UseManualTime()->Iterations(bench::kPairSteps);

void BM_BareBox2DStep(benchmark::State& state) {
  Scene scene;  // only for its bodies
  bench::BareWorld bare(scene.physics);
  b2Body* capsule = bare.BodyOf(*scene.player);
  int step = 0;
  auto run = [&] {
    capsule->SetLinearVelocity(b2Vec2(RunSpeed(step++), capsule->GetLinearVelocity().y));
    bare.world.Step(kDt, bv::PhysicsWorld::kVelocityIterations, bv::PhysicsWorld::kPositionIterations);
  };
  for (auto _ : state) state.SetIterationTime(bench::Timed(run));
  bench::CountWork(state.counters, run, bare.world);
  benchmark::DoNotOptimize(capsule->GetPosition());
}
BENCHMARK(BM_BareBox2DStep)->UseManualTime()->Iterations(bench::kPairSteps);

}  // namespace
