// Level loading: reading and placing the largest shipped level map (parse, map to tree,
// instantiate), the cost a player waits for at the start of an attempt.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {
namespace fs = std::filesystem;

std::string LargestLevel() {
  std::string best;
  uintmax_t size = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(BRENVOLT_SOURCE_CONTENT) / "levels", ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("level") || entry.path().extension() != ".tmj") continue;
    if (entry.file_size() > size) {
      size = entry.file_size();
      best = "levels/" + name;
    }
  }
  return best.empty() ? "levels/sample.tmj" : best;
}

void BM_LevelLoadAndPlace(benchmark::State& state) {
  bv::Log log;
  bv::app::RuntimeOptions options;
  options.contentRoot = BRENVOLT_SOURCE_CONTENT;
  std::string error;
  auto runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
  const std::string path = LargestLevel();
  std::ifstream in(fs::path(BRENVOLT_SOURCE_CONTENT) / path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bv::World& world = runtime->world();
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false, true);
    bv::TiledMap map = bv::TiledMapReader(runtime->content()).Read(path, document);
    bv::SceneObject* root = map.ok() ? runtime->content().Instantiate(world, map.prefab()) : nullptr;
    if (!root) {
      state.SkipWithError(("cannot place " + path + ": " + map.error()).c_str());
      break;
    }
    state.PauseTiming();
    world.DestroyImmediate(root);
    runtime->Frame(1.0 / 60);  // reclaim
    state.ResumeTiming();
  }
  state.SetLabel(path);
}
BENCHMARK(BM_LevelLoadAndPlace)->Unit(benchmark::kMillisecond);

}  // namespace
