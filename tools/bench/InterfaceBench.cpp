// A drawn frame in a level at 1280x720: level 1 of the Game scene with its interface (the HUD
// plates, the pause and shop buttons, the on-screen controls), offscreen on the software path,
// after a second of warm-up so every raster and text is made. The game's frame work is in the
// figure too; it is the same for any look of the interface.
//
// With BRENVOLT_BENCH_OTHER_CONTENT set to another content folder (for example one exported
// from an earlier commit: `git archive REV content | tar -x -C /tmp/old`), the same frame is
// measured with that folder's interface as well, side by side in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/GameRuntime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "platform/store/KeyValueStore.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_LevelFrameWithInterface(benchmark::State& state, const std::string& contentRoot) {
  std::string error;
  auto backend = bv::OffscreenBackend::Create(1280, 720, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  bv::Log log;
  auto store = bv::KeyValueStore::InMemory();
  bv::app::RuntimeOptions options;
  options.contentRoot = contentRoot;
  options.headless = true;
  options.store = store.get();
  options.launch.requestedLevel = 0;
  auto runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
  if (!runtime) {
    state.SkipWithError(error.c_str());
    return;
  }
  runtime->renderer().setBackend(backend.get());
  if (!runtime->LoadFirstScene("Game", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) runtime->world().Frame(kFrame);
  for (auto _ : state) runtime->world().Frame(kFrame);
  runtime->renderer().setBackend(nullptr);
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("BM_LevelFrameWithInterface/shipped", BM_LevelFrameWithInterface,
                               std::string(BRENVOLT_SOURCE_CONTENT))
      ->Unit(benchmark::kMillisecond);
  if (const char* other = std::getenv("BRENVOLT_BENCH_OTHER_CONTENT"); other && *other)
    benchmark::RegisterBenchmark("BM_LevelFrameWithInterface/other", BM_LevelFrameWithInterface, std::string(other))
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
