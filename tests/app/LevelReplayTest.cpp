// Every shipped level is finished by its replay: tests/replays/levelNN.json played headless on
// level NN of the Game scene must reach the exit and bank the run's coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"

namespace {
namespace fs = std::filesystem;

struct LevelReplay {
  std::string name;  // "level03"
  int index = 0;     // 2
};

void PrintTo(const LevelReplay& level, std::ostream* out) { *out << level.name; }

std::vector<LevelReplay> ShippedLevels() {
  std::vector<LevelReplay> out;
  const std::regex pattern("level([0-9]{2})\\.tmj");
  for (const auto& entry : fs::directory_iterator(fs::path(BRENVOLT_SOURCE_CONTENT) / "levels")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, pattern)) out.push_back({entry.path().stem().string(), std::stoi(m[1]) - 1});
  }
  std::sort(out.begin(), out.end(), [](const LevelReplay& a, const LevelReplay& b) { return a.index < b.index; });
  return out;
}

class LevelReplayTest : public testing::TestWithParam<LevelReplay> {};

TEST_P(LevelReplayTest, TheReplayFinishesTheLevelAndBanksItsCoins) {
  const LevelReplay& level = GetParam();
  const fs::path replay = fs::path(BRENVOLT_SOURCE_TESTS) / "replays" / (level.name + ".json");
  ASSERT_TRUE(fs::exists(replay)) << "every level ships with a replay: " << replay;
  const fs::path dir = bv::test::FreshTempDir("replay-" + level.name);
  // A level is at most 90 s for a good player; the replay gets a little more.
  const bv::test::GameRun run = bv::test::RunGame(dir, "--headless --scene Game --level " + std::to_string(level.index) +
                                                           " --input " + replay.string() + " --seconds 100");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("StartEvent:Brenvolt:Level " + std::to_string(level.index + 1)), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("Level Complete"), std::string::npos) << run.log;
  ASSERT_TRUE(run.report.is_object());
  EXPECT_GT(run.report["store"].value("Coins", 0), 0) << "the run's coins are banked: " << run.report["store"].dump();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelReplayTest, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<LevelReplay>& info) { return info.param.name; });

}  // namespace
