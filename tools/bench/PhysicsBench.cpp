// Cost of our physics step (transform sync, Box2D step, write-back, contact delivery) against a
// bare Box2D step of the same scene: flat ground, a wall, 50 static boxes and one running capsule.
// The bare world is a copy of ours (BareWorld), so shapes, materials and masses are the same.
// And the cost of the queries a level frame asks of the same scene with coins among the boxes.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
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

// The queries of one level frame, from a character walking along the ground and the boxes: the
// ground rays of its feet, the ledge and wall rays ahead, the camera's two ground probes, the
// ground check and the coin magnet's circle (coin triggers included). Every shape is on the
// Default layer; the rays look for Default only, as the game's look for its ground layer.
void BM_PhysicsWorldQueries(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kBoxes; ++i) {
    const Block b = BlockAt(i);
    bv::SceneObject* o = scene.world.CreateObject("coin");
    o->transform().setPosition({b.x + 1, b.y + 1, 0});
    scene.world.BeginBatch();
    auto* coin = o->AddComponent<bv::CircleCollider2D>();
    coin->radius = 0.3f;
    coin->isTrigger = true;
    scene.world.CommitBatch();
  }
  scene.physics.OnPhysicsStep(scene.world, kDt);
  const bv::LayerMask ground = scene.world.layers().GetMask({"Default"});
  std::array<bv::Collider*, 32> found{};
  int step = 0, hits = 0;
  auto frame = [&] {
    const int at = step++ % 1000;
    const float x = -24.f + static_cast<float>(at) * 0.05f;
    // Alternately on the ground and on the first row of boxes.
    const float y = (at / 20) % 2 == 0 ? 0.5f : 3.f;
    const float d = (at / 500) % 2 == 0 ? 1.f : -1.f;
    auto ray = [&](bv::Vector2 from, bv::Vector2 dir, float length) {
      hits += scene.physics.Raycast(from, dir, length, ground).hit ? 1 : 0;
    };
    ray({x - 0.2f, y - 0.4f}, {0, -1}, 0.2f);
    ray({x + 0.2f, y - 0.4f}, {0, -1}, 0.2f);
    ray({x + 0.4f * d, y + 0.5f}, {0, -1}, 0.4f);
    ray({x + 0.2f * d, y + 0.3f}, {d, 0}, 0.4f);
    ray({x + 2.f * d, y}, {0, -1}, 8.5f);
    ray({x + 4.f * d, y}, {0, -1}, 8.5f);
    hits += scene.physics.OverlapCircle({x, y - 0.5f}, 0.2f, ground) ? 1 : 0;
    hits +=
        scene.physics.OverlapCircleAll({x, y}, 1.5f, found, bv::LayerMask::Everything(), bv::QueryTriggers::Collide);
  };
  for (auto _ : state) frame();
  state.counters["hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsWorldQueries);

}  // namespace
