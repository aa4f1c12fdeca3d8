// One physics step of a crowded level (BusyLevel.h: ten moving platforms, four arrow launchers
// firing, twenty special tiles, the character running through goo and arrows), beside a bare
// Box2D step of the same bodies moved the same way. Both play whole frames (every update, the
// clock moving on so jumps end) and time only the physics: ours (transform sync, Box2D,
// write-back, contact callbacks to the tiles), or the bare world's step and the calls that move
// its bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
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
  bench::PhysicsTimer timer(world, physics);
  const float dt = world.time().fixedDeltaTime();
  auto run = [&] {
    level.Steer();
    level.KeepInPlay();
    level.runtime->Frame(dt);
    return timer.Take();
  };
  for (auto _ : state) state.SetIterationTime(run());
  bench::CountWork(state.counters, run, physics.backend().b2());
  state.counters["colliders"] = static_cast<double>(level.All<bv::Collider>().size());
}
BENCHMARK(BM_BusyLevelStep)->UseManualTime()->Iterations(bench::kPairSteps);

// The same frames, with a plain b2World (BareMirror) following our bodies: only its steps and
// the Box2D calls that move its bodies as ours move are timed.
void BM_BusyLevelBareBox2DStep(benchmark::State& state) {
  bench::BusyLevel level;
  if (!level.ok()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  level.Run(kWarmUp);
  bv::World& world = level.runtime->world();
  bench::BareMirror bare(world, level.runtime->physics());
  const float dt = world.time().fixedDeltaTime();
  auto run = [&] {
    level.Steer();
    level.KeepInPlay();
    level.runtime->Frame(dt);
    return bare.Take();
  };
  for (auto _ : state) state.SetIterationTime(run());
  bench::CountWork(state.counters, run, bare.world());
}
BENCHMARK(BM_BusyLevelBareBox2DStep)->UseManualTime()->Iterations(bench::kPairSteps);

}  // namespace
