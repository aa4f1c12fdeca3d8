// Every shipped level is finished by its replay: tests/replays/levelNN.json played headless on
// level NN of the Game scene must reach the exit and bank the run's coins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/ShippedLevels.h"

namespace {
namespace fs = std::filesystem;

using bv::test::ShippedLevel;

class LevelReplayTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(LevelReplayTest, TheReplayFinishesTheLevelAndBanksItsCoins) {
  const ShippedLevel& level = GetParam();
  const fs::path replay = level.replay();
  ASSERT_TRUE(fs::exists(replay)) << "every level ships with a replay: " << replay;
  const fs::path dir = bv::test::FreshTempDir("replay-" + level.name);
  // A level is at most 90 s for a good player; the replay gets a little more.
  const bv::test::GameRun run =
      bv::test::RunGame(dir, "--headless --scene Game --level " + std::to_string(level.index) + " --input " +
                                 replay.string() + " --seconds 100");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("StartEvent:Brenvolt:Level " + std::to_string(level.index + 1)), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("Level Complete"), std::string::npos) << run.log;
  ASSERT_TRUE(run.report.is_object());
  EXPECT_GT(run.report["store"].value("Coins", 0), 0) << "the run's coins are banked: " << run.report["store"].dump();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelReplayTest, testing::ValuesIn(bv::test::ShippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });

}  // namespace
