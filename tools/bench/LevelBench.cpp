// Level loading: reading and placing each shipped level map (parse, map to tree, instantiate),
// the cost a player waits for at the start of an attempt; the largest file is marked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {
namespace fs = std::filesystem;

struct LevelFile {
  std::string path;  // "levels/level01.tmj"
  uintmax_t bytes = 0;
};

// The shipped levels (levels/levelNN.tmj), by name.
std::vector<LevelFile> ShippedLevels() {
  std::vector<LevelFile> levels;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(BRENVOLT_SOURCE_CONTENT) / "levels", ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("level") || entry.path().extension() != ".tmj") continue;
    levels.push_back({"levels/" + name, entry.file_size()});
  }
  std::sort(levels.begin(), levels.end(), [](const LevelFile& a, const LevelFile& b) { return a.path < b.path; });
  return levels;
}

// "cold_ms": the first placement of the level in this process (image files not yet read).
void BM_LevelLoadAndPlace(benchmark::State& state, const LevelFile& level, bool largest) {
  bv::Log log;
  bv::app::RuntimeOptions options;
  options.contentRoot = BRENVOLT_SOURCE_CONTENT;
  std::string error;
  auto runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
  const std::string& path = level.path;
  std::ifstream in(fs::path(BRENVOLT_SOURCE_CONTENT) / path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bv::World& world = runtime->world();
  static std::map<std::string, double> firstMs;  // the process's first placement of each level
  double& coldMs = firstMs.try_emplace(path, -1.0).first->second;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false, true);
    bv::TiledMap map = bv::TiledMapReader(runtime->content()).Read(path, document);
    bv::SceneObject* root = map.ok() ? runtime->content().Instantiate(world, map.prefab()) : nullptr;
    if (!root) {
      state.SkipWithError(("cannot place " + path + ": " + map.error()).c_str());
      break;
    }
    if (coldMs < 0)
      coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    state.PauseTiming();
    world.DestroyImmediate(root);
    runtime->Frame(1.0 / 60);  // reclaim
    state.ResumeTiming();
  }
  state.counters["cold_ms"] = coldMs;
  state.counters["bytes"] = static_cast<double>(level.bytes);
  state.SetLabel(path + (largest ? " (largest)" : ""));
}

// One benchmark per shipped level, the largest file marked.
const bool kRegistered = [] {
  std::vector<LevelFile> levels = ShippedLevels();
  if (levels.empty()) levels.push_back({"levels/sample.tmj", 0});
  size_t largest = 0;
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].bytes > levels[largest].bytes) largest = i;
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string name = "BM_LevelLoadAndPlace/" + fs::path(levels[i].path).stem().string();
    benchmark::RegisterBenchmark(name.c_str(), BM_LevelLoadAndPlace, levels[i], i == largest)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
