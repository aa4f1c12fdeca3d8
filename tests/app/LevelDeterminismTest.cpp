// The same level replay played twice gives the same run: frame for frame the player character's
// position, velocity and state flags, and every log line. In process, so that a divergence names
// its frame; the executable's log and report are compared across two processes too.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameRuntime.h"
#include "app/RunReport.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Static.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/GameRun.h"
#include "tests/support/ShippedLevels.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using test::ShippedLevel;

constexpr double kFrame = 1.0 / 60.0;
// After "Level Complete" the run goes on through the completion delay and the panel's count-up.
constexpr double kAfterCompletion = 4;
constexpr double kLongestRun = 100;  // as long as LevelReplayTest lets a replay run

// FNV-1a, 64 bits.
void Mix(uint64_t& hash, std::string_view bytes) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
}

struct PlayedRun {
  std::vector<uint64_t> frames;  // the hash of the whole run up to and including each frame
  bool completed = false;
  std::string error;
};

// Plays the level as `brenvolt --headless --scene Game --level N --input replay` does, with a
// fresh store and run state, until a while after the level is complete.
PlayedRun Play(const ShippedLevel& level) {
  PlayedRun run;
  uint64_t hash = 14695981039346656037ull;
  Log log;
  log.AddSink([&](LogLevel severity, std::string_view line) {
    Mix(hash, Log::Format(severity, line));
    Mix(hash, "\n");
    if (line == "Level Complete") run.completed = true;
  });
  Static::ResetToInitialValues();
  std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
  std::unique_ptr<InputScript> script = InputScript::Load(level.replay().string(), run.error);
  app::RuntimeOptions options;
  options.contentRoot = BRENVOLT_SOURCE_CONTENT;
  options.headless = true;
  options.store = store.get();
  options.launch.requestedLevel = level.index;
  std::unique_ptr<app::GameRuntime> runtime;
  if (script) runtime = app::GameRuntime::Create(std::move(options), log, run.error);
  if (runtime) {
    runtime->input().AddSource(script.get());
    if (!runtime->LoadFirstScene("Game", run.error)) runtime.reset();
  }
  if (runtime) {
    World& world = runtime->world();
    double end = kLongestRun;
    while (world.time().unscaledTimePrecise() < end - 1e-9) {
      world.Frame(kFrame);
      // The report's view of the character: position, velocity and every state flag.
      Mix(hash, app::BuildRunReport(world)["player"].dump());
      run.frames.push_back(hash);
      if (run.completed && end == kLongestRun) end = world.time().unscaledTimePrecise() + kAfterCompletion;
    }
  }
  runtime.reset();
  Static::ResetToInitialValues();
  return run;
}

class LevelDeterminismTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(LevelDeterminismTest, TheReplayPlaysTheSameRunTwiceFrameForFrame) {
  const PlayedRun first = Play(GetParam());
  ASSERT_TRUE(first.error.empty()) << first.error;
  ASSERT_TRUE(first.completed) << "the replay must finish the level for the comparison to mean something";
  const PlayedRun second = Play(GetParam());
  ASSERT_TRUE(second.error.empty()) << second.error;
  size_t frame = 0;
  while (frame < first.frames.size() && frame < second.frames.size() && first.frames[frame] == second.frames[frame])
    ++frame;
  EXPECT_EQ(first.frames.size(), second.frames.size());
  EXPECT_EQ(frame, first.frames.size()) << "the runs part in frame " << frame + 1 << " (the clock at "
                                        << (frame + 1) * kFrame << " s)";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelDeterminismTest, testing::ValuesIn(test::ShippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });

// Two processes of the executable, each with its own empty save folder, print the same log and
// write the same report.
TEST(LevelDeterminism, TheExecutableGivesTheSameLogAndReportInTwoProcesses) {
  const ShippedLevel level = test::ShippedLevels().front();
  const std::string arguments = "--headless --scene Game --level " + std::to_string(level.index) + " --input " +
                                level.replay().string() + " --seconds 40 --seed 7";
  const fs::path dirA = test::FreshTempDir("determinism-a"), dirB = test::FreshTempDir("determinism-b");
  const test::GameRun a = test::RunGame(dirA, arguments);
  const test::GameRun b = test::RunGame(dirB, arguments);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_NE(a.log.find("Level Complete"), std::string::npos) << a.log;
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.report, b.report);
  fs::remove_all(dirA);
  fs::remove_all(dirB);
}

}  // namespace
}  // namespace bv
