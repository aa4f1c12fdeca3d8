// One physics step of a crowded level (BusyLevel.h: ten moving platforms, four arrow launchers
// with their arrows in flight, twenty special tiles, the character running through goo and
// arrows), beside a bare Box2D step of the same bodies moved the same way. The world runs its
// fixed step as in play (every fixed update, the clock moving on so jumps end), and only the
// physics step that follows is timed: transform sync, Box2D, write-back, contact callbacks to the
// tiles. Arrows are fired by delayed calls between frames, so the timed loop keeps the ones in
// flight after the warm-up.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "game/level/PathMovement.h"
#include "game/level/PushBackArrow.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tools/bench/BareBox2D.h"
#include "tools/bench/BusyLevel.h"

namespace {

constexpr double kWarmUp = 6;       // every launcher has fired, arrows are in the air
constexpr int kCountedSteps = 400;  // after the timed loop, for the work counters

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
    level.runtime->Frame(dt);
    return timer.Take();
  };
  for (auto _ : state) state.SetIterationTime(run());
  bench::WorkCounts work;
  for (int i = 0; i < kCountedSteps; ++i) {
    run();
    work.Add(physics.backend().b2());
  }
  work.Report(state.counters);
  state.counters["colliders"] = static_cast<double>(level.All<bv::Collider>().size());
  state.counters["x"] = level.player->transform().position().x;
  state.counters["y"] = level.player->transform().position().y;
}
BENCHMARK(BM_BusyLevelStep)->UseManualTime();

// The same bodies copied into a plain b2World (BareWorld) after the same warm-up: the lifts
// (static bodies moved by their transform) placed anew each step as ours are, the arrows
// (kinematic) given their velocity each step as ours are, the character steered like ours.
void BM_BusyLevelBareBox2DStep(benchmark::State& state) {
  bench::BusyLevel level;  // only for its bodies
  if (!level.ok()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  level.Run(kWarmUp);
  bench::BareWorld bare(level.runtime->physics());
  const float dt = level.runtime->world().time().fixedDeltaTime();

  struct Mover {
    b2Body* body;
    b2Vec2 velocity;  // units per second; lifts turn back every 4 s
    bool placed;      // static: placed anew; kinematic: given the velocity
  };
  std::vector<Mover> movers;
  for (bv::PathMovement* lift : level.All<bv::PathMovement>()) {
    const bool along = lift->Path.size() > 1 && lift->Path[1].x != 0;
    if (b2Body* body = bare.BodyOf(lift->object()))
      movers.push_back({body, along ? b2Vec2(lift->Speed, 0) : b2Vec2(0, lift->Speed), true});
  }
  for (bv::PushBackArrow* arrow : level.All<bv::PushBackArrow>()) {
    const float v = arrow->moveSpeed / dt;
    if (b2Body* body = bare.BodyOf(arrow->object()))
      movers.push_back({body, b2Vec2(arrow->moveDirection.x * v, arrow->moveDirection.y * v), false});
  }
  b2Body* character = bare.BodyOf(level.player->object());
  if (!character) {
    state.SkipWithError("no character in the level");
    return;
  }

  int step = 0;
  auto run = [&] {
    return bench::Timed([&] {
      const float vx = (step / 100) % 2 == 0 ? 8.f : -8.f;
      character->SetLinearVelocity(b2Vec2(vx, character->GetLinearVelocity().y));
      if (step % 50 == 0) character->ApplyLinearImpulseToCenter(b2Vec2(0, 6.3f * character->GetMass()), true);
      const float sign = !((step / 200) % 2) ? 1.f : -1.f;
      for (Mover& m : movers) {
        if (m.placed)
          m.body->SetTransform(m.body->GetPosition() + dt * (sign * m.velocity), 0);
        else
          m.body->SetLinearVelocity(m.velocity);
      }
      ++step;
      bare.world.Step(dt, bv::PhysicsWorld::kVelocityIterations, bv::PhysicsWorld::kPositionIterations);
    });
  };
  for (auto _ : state) state.SetIterationTime(run());
  bench::WorkCounts work;
  for (int i = 0; i < kCountedSteps; ++i) {
    run();
    work.Add(bare.world);
  }
  work.Report(state.counters);
  state.counters["movers"] = static_cast<double>(movers.size());
  state.counters["x"] = character->GetPosition().x;
  state.counters["y"] = character->GetPosition().y;
}
BENCHMARK(BM_BusyLevelBareBox2DStep)->UseManualTime();

}  // namespace
