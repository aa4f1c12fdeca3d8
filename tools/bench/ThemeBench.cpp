// 1280x720 frames of the Game scene drawn offscreen along a level's replay (one every half second
// of play from 2 s on, 50 of them, only the drawing timed, images rasterised by earlier runs), each level three ways in
// the same run: look 0 is the game as it looked before themes and framing (every level in the meadow, the camera
// zooming out while running, following every hop from above), look 1 the framing camera with the meadow art, look 2 the
// framing camera in the level's theme. The levels are the first of each theme group (1 meadow, 5 desert dusk, 9 snowy
// peaks).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "game/camera/CameraController.h"
#include "game/camera/SceneTheme.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/backend/OffscreenBackend.h"

namespace {
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// The follow camera's settings before the framing of our own: a fixed offset up and ahead, a zoom
// out while running, no dead zone, lead, bounds or probing.
void UnframedCamera(bv::World& world) {
  bv::CameraController* c = world.FindComponent<bv::CameraController>();
  if (!c) return;
  c->finalOffset = {3, 2.5f, 0};
  c->dampTime = 0.4f;
  c->minCamSize = 6;
  c->maxCamSize = 7;
  c->verticalDeadZone = c->lookAhead = c->feetLowest = c->groundProbe = 0;
  c->headHighest = 1;
  c->cameraSettings.cameraSize = 6;
}

// args: level index, look (see above)
void BM_LevelFrameDraw(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const int look = static_cast<int>(state.range(1));
  const bool themed = look == 2;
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
  // Shared by every run, so images are rasterised once and repetitions time the drawing alone.
  static bv::SpriteLibrary sprites;
  options.sprites = &sprites;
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
  if (look == 0) UnframedCamera(world);
  if (!themed) {
    std::vector<bv::SceneTheme*> themes;
    for (bv::SceneObject* root : world.roots()) root->GetComponentsInChildren<bv::SceneTheme>(themes, true);
    for (bv::SceneTheme* t : themes) t->swaps.clear();
  }
  while (world.time().unscaledTimePrecise() < 2) world.Frame(kFrame);  // the level is placed, the runner off
  auto backend = bv::OffscreenBackend::Create(1280, 720, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  bv::Renderer& renderer = runtime->renderer();
  for (auto _ : state) {
    state.PauseTiming();
    renderer.setBackend(nullptr);
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);  // half a second of play, nothing drawn
    renderer.setBackend(backend.get());
    state.ResumeTiming();
    world.Frame(0);  // a zero-length frame draws without moving anything
  }
}
BENCHMARK(BM_LevelFrameDraw)
    ->ArgNames({"level", "look"})
    ->ArgsProduct({{0, 4, 8}, {0, 1, 2}})
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
