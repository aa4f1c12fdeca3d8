// A whole headless attempt at level 1: the Game scene loads, the level is placed and its replay
// plays for 60 s of the game's clock (the replay finishes the level at about 32 s), nothing drawn.
// Start-up (the runtime and its systems, before any scene) is measured on its own.
//
// Every attempt shares one sprite, one animation and one content library, as one process of the
// game would across its attempts, so every iteration after the first finds the image and animation
// files already read and the prefabs parsed (scenes and level maps are read on every load, as in
// the game); "cold_ms" is the first attempt of the process, the one a player waits for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "app/RunReport.h"
#include "game/flow/GameManager.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "platform/render/backend/RasterPrefetch.h"
#include "platform/render/backend/SpriteImage.h"
#include "platform/store/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kAttemptSeconds = 60.0;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Shared by every runtime of the process (see above).
struct WarmCaches {
  bv::SpriteLibrary sprites;
  bv::AnimationLibrary animations;
  bv::ContentLibrary content{BRENVOLT_SOURCE_CONTENT};
};

WarmCaches& Caches() {
  static WarmCaches caches;
  return caches;
}

std::unique_ptr<bv::app::GameRuntime> StartUp(bv::Log& log, std::string& error, bv::KeyValueStore* store = nullptr) {
  bv::app::RuntimeOptions options;
  options.contentRoot = BRENVOLT_SOURCE_CONTENT;
  options.headless = true;  // as `brenvolt --headless` runs it
  options.store = store;
  options.launch.requestedLevel = 0;
  options.sprites = &Caches().sprites;
  options.animations = &Caches().animations;
  options.content = &Caches().content;
  return bv::app::GameRuntime::Create(std::move(options), log, error);
}

// The runtime before any scene: content lists, systems, the world.
void BM_StartUp(benchmark::State& state) {
  bv::Log log;
  for (auto _ : state) {
    std::string error;
    auto runtime = StartUp(log, error);
    if (!runtime) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// From the Game scene's load through 60 s of frames, on a fresh runtime and store each time.
void BM_LevelAttempt(benchmark::State& state) {
  const std::string replay = ReadText(fs::path(BRENVOLT_SOURCE_CONTENT).parent_path() / "tests/replays/level01.json");
  static double firstMs = -1;  // the process's first attempt, whichever run of this benchmark made it
  double finalX = 0;
  bool finished = false;
  for (auto _ : state) {
    state.PauseTiming();
    bv::Log log;
    auto store = bv::KeyValueStore::InMemory();
    std::string error;
    auto script = bv::InputScript::Parse(replay, "level01.json", error);
    auto runtime = script ? StartUp(log, error, store.get()) : nullptr;
    if (!runtime) {
      state.SkipWithError(error.c_str());
      break;
    }
    runtime->input().AddSource(script.get());
    state.ResumeTiming();

    const auto begin = std::chrono::steady_clock::now();
    if (!runtime->LoadFirstScene("Game", error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    bv::World& world = runtime->world();
    while (world.time().unscaledTimePrecise() < kAttemptSeconds - 1e-9) world.Frame(kFrame);
    if (firstMs < 0)
      firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();

    state.PauseTiming();
    nlohmann::json report = bv::app::BuildRunReport(world);
    const nlohmann::json& player = report["player"];
    if (player.is_object() && player.contains("position")) finalX = player["position"][0].get<double>();
    finished = player.is_object() && player.value("stopUpdates", false);
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["cold_ms"] = firstMs;
  state.counters["x"] = finalX;
  state.counters["finished"] = finished ? 1 : 0;
  // Game seconds per CPU second of the attempt.
  state.counters["x_realtime"] =
      benchmark::Counter(kAttemptSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelAttempt)->Unit(benchmark::kMillisecond);

// The load part of an attempt alone: the Game scene built and its level placed (the level map
// arrives in the frame after the scene's first), on the shared caches as above. "frames" is how
// many frames it took to have the level in place.
void BM_GameSceneLoad(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bv::Log log;
    auto store = bv::KeyValueStore::InMemory();
    std::string error;
    auto runtime = StartUp(log, error, store.get());
    if (!runtime) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.ResumeTiming();

    if (!runtime->LoadFirstScene("Game", error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    for (frames = 0; frames < 10; ++frames) {
      if (bv::GameManager::instance && bv::GameManager::instance->levelManager) break;
      runtime->world().Frame(kFrame);
    }

    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

// What a player waits for before Home is on screen, after the process and SDL are up: the runtime,
// the Home scene and its first frame drawn at 1280x720 (every sprite it shows rasterised), with
// fresh sprite and animation libraries each time, as at a launch. With the argument 1 the frame
// is named through RasterPrefetch first, as a window does, so its rasters render side by side;
// 0 renders them one after the other as the frame draws.
void BM_HomeFirstFrame(benchmark::State& state) {
  const bool prefetch = state.range(0) != 0;
  std::string error;
  auto backend = bv::OffscreenBackend::Create(1280, 720, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    bv::Log log;
    auto store = bv::KeyValueStore::InMemory();
    bv::app::RuntimeOptions options;
    options.contentRoot = BRENVOLT_SOURCE_CONTENT;
    options.headless = true;
    options.store = store.get();
    auto runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
    if (!runtime) {
      state.SkipWithError(error.c_str());
      break;
    }
    runtime->renderer().setBackend(backend.get());
    if (!runtime->LoadFirstScene("Home", error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    if (prefetch) {
      bv::RasterPrefetch names(backend->width(), backend->height(), backend->maxTextureSide());
      runtime->renderer().DrawWorldThrough(runtime->world(), names);
    }
    runtime->world().Frame(kFrame);
    state.PauseTiming();
    bv::SpriteImage::FinishPrefetches();  // none outlives its images' library
    runtime->renderer().setBackend(nullptr);
    runtime.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HomeFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
