// One physics step of the Arena with the player running and jumping, beside a bare Box2D step of
// the same bodies with the character moved the same way.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdlib>
#include <vector>

#include "app/GameRuntime.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "platform/render/backend/WindowBackend.h"
#include "platform/store/KeyValueStore.h"
#include "tools/bench/BareBox2D.h"

namespace {

constexpr double kStep = 1.0 / 50.0;

// Right for two seconds, left for two, holding jump half the time.
void Steer(bv::PlayerInput& input, int step) {
  input.horizontal = (step / 100) % 2 == 0 ? 1.f : -1.f;
  if (step % 50 == 0) input.OnJumpDown();
  if (step % 50 == 25) input.OnJumpUp();
}

struct Arena {
  bv::Log log;
  std::unique_ptr<bv::app::GameRuntime> runtime;
  bv::PlayerMovement* player = nullptr;
  bv::PlayerInput* input = nullptr;
  Arena() {
    bv::app::RuntimeOptions options;
    options.contentRoot = BRENVOLT_SOURCE_CONTENT;
    std::string error;
    runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
    runtime->LoadFirstScene("Arena", error);
    player = runtime->world().FindComponent<bv::PlayerMovement>();
    input = player->GetComponent<bv::PlayerInput>();
    // The keyboard adapter would overwrite the steering every frame.
    if (auto* keyboard = runtime->world().FindObject("Keyboard")) keyboard->SetActive(false);
    runtime->Frame(kStep);
  }
};

// One physics step of the Arena (transform sync, Box2D, write-back, contacts). The world plays
// whole frames around it (the player's five rays, movement and jump, the launchers' arrows, the
// clock moving on so jumps end and the character lands); only the physics step is timed.
void BM_ArenaStep(benchmark::State& state) {
  Arena arena;
  bv::World& world = arena.runtime->world();
  bv::PhysicsWorld& physics = arena.runtime->physics();
  bench::PhysicsTimer timer(world, physics);
  const float dt = world.time().fixedDeltaTime();
  int step = 0;
  auto run = [&] {
    Steer(*arena.input, step++);
    arena.runtime->Frame(dt);
    return timer.Take();
  };
  for (auto _ : state) state.SetIterationTime(run());
  state.counters["x"] = arena.player->transform().position().x;
  state.counters["y"] = arena.player->transform().position().y;
  bench::CountWork(state.counters, run, physics.backend().b2());
}
BENCHMARK(BM_ArenaStep)->UseManualTime()->Iterations(bench::kPairSteps);

// A whole headless frame of the dressed Arena with one fixed step in it: every component's
// updates, the interface layout, the camera, parallax, animation; nothing drawn.
void BM_ArenaFrame(benchmark::State& state) {
  Arena arena;
  int step = 0;
  for (auto _ : state) {
    Steer(*arena.input, step++);
    arena.runtime->Frame(kStep);
  }
}
BENCHMARK(BM_ArenaFrame);

// The same frames, with a plain b2World (BareMirror) following our bodies: only its steps and
// the Box2D calls that move its bodies as ours move are timed.
void BM_ArenaBareBox2DStep(benchmark::State& state) {
  Arena arena;
  bv::World& world = arena.runtime->world();
  bench::BareMirror bare(world, arena.runtime->physics());
  const float dt = world.time().fixedDeltaTime();
  int step = 0;
  auto run = [&] {
    Steer(*arena.input, step++);
    arena.runtime->Frame(dt);
    return bare.Take();
  };
  for (auto _ : state) state.SetIterationTime(run());
  bench::CountWork(state.counters, run, bare.world());
}
BENCHMARK(BM_ArenaBareBox2DStep)->UseManualTime()->Iterations(bench::kPairSteps);

// Drawing one 1280x720 frame of the dressed Arena (world, character, on-screen buttons).
void DrawArena(benchmark::State& state, bv::RenderBackend& backend, Arena& arena) {
  bv::Renderer& renderer = arena.runtime->renderer();
  renderer.setBackend(&backend);
  for (int i = 0; i < 30; ++i) arena.runtime->Frame(1.0 / 60);  // warm the caches
  for (auto _ : state) renderer.OnRender(arena.runtime->world());
  renderer.setBackend(nullptr);
}

void BM_ArenaDrawOffscreen(benchmark::State& state) {
  Arena arena;
  auto backend = bv::OffscreenBackend::Create(1280, 720);
  DrawArena(state, *backend, arena);
}
BENCHMARK(BM_ArenaDrawOffscreen)->Unit(benchmark::kMillisecond);

// The window back end on SDL's software renderer (no GPU here); without a display SDL's dummy
// video driver stands in.
void BM_ArenaDrawWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  Arena arena;
  std::string error;
  auto window = bv::WindowBackend::Create({}, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  arena.runtime->renderer().setPresentEachFrame(true);
  DrawArena(state, *window, arena);
}
BENCHMARK(BM_ArenaDrawWindow)->Unit(benchmark::kMillisecond);

}  // namespace
