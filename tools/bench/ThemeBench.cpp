// One 1280x720 frame of the Game scene drawn offscreen partway into a level's replay, each level
// twice in the same run: in the look its map asks for and with the themes turned off (the meadow
// art every level had before themes). The pair shows what a theme costs to draw; the levels are
// the first of each theme group (1 meadow, 5 desert dusk, 9 snowy peaks).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "game/camera/SceneTheme.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/render/backend/OffscreenBackend.h"

namespace {
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// args: level index, themed (1) or not (0)
void BM_LevelFrameDraw(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool themed = state.range(1) != 0;
  bv::Log log;
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", level + 1);
  std::string error;
  auto script =
      bv::InputScript::Load((fs::path(BRENVOLT_SOURCE_CONTENT).parent_path() / "tests/replays" / name).string(), error);
  bv::app::RuntimeOptions options;
  options.contentRoot = BRENVOLT_SOURCE_CONTENT;
  options.headless = true;
  options.launch.requestedLevel = level;
  auto runtime = script ? bv::app::GameRuntime::Create(std::move(options), log, error) : nullptr;
  if (!runtime) {
    state.SkipWithError(error.c_str());
    return;
  }
  runtime->input().AddSource(script.get());
  if (!runtime->LoadFirstScene("Game", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bv::World& world = runtime->world();
  if (!themed) {
    std::vector<bv::SceneTheme*> themes;
    for (bv::SceneObject* root : world.roots()) root->GetComponentsInChildren<bv::SceneTheme>(themes, true);
    for (bv::SceneTheme* t : themes) t->swaps.clear();
  }
  while (world.time().unscaledTimePrecise() < 6) world.Frame(kFrame);  // the runner is well into the level
  auto backend = bv::OffscreenBackend::Create(1280, 720, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  runtime->renderer().setBackend(backend.get());
  world.Frame(0);                       // the first draw reads and rasterises the images; keep it out of the timing
  for (auto _ : state) world.Frame(0);  // a zero-length frame draws without moving anything
}
BENCHMARK(BM_LevelFrameDraw)
    ->ArgNames({"level", "themed"})
    ->ArgsProduct({{0, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
