// A replay timed to the frame proves only that a machine can finish its level. Every shipped
// replay is played again with each event moved by up to 50 ms either way, a person's timing, under
// ten seeds; each of them must still finish the level. A level that fails here needs wider
// landings or more margin, not a looser test.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ShippedLevels.h"
#include "tools/levelcheck/ReplayRun.h"

namespace {

using bv::test::ShippedLevel;

constexpr double kSpread = 0.05;
constexpr unsigned kSeeds = 10;

class LevelJitterTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(LevelJitterTest, TheReplayFinishesTheLevelWithEveryEventMovedByUpTo50ms) {
  const ShippedLevel& level = GetParam();
  std::ifstream in(level.replay());
  ASSERT_TRUE(in) << level.replay();
  std::stringstream text;
  text << in.rdbuf();
  bv::LaunchOptions launch;
  launch.requestedLevel = level.index;
  std::string failures;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    const std::string moved = bv::levelplay::JitterScript(text.str(), seed, kSpread);
    ASSERT_FALSE(moved.empty()) << level.replay();
    const bv::levelplay::ReplayRun run = bv::levelplay::PlayReplay(BRENVOLT_SOURCE_CONTENT, launch, moved);
    ASSERT_TRUE(run.error.empty()) << run.error;
    if (run.completed) continue;
    std::ostringstream line;
    line << "\n  seed " << seed << ": " << (run.died ? "died" : "still going") << " at x " << run.x << " y " << run.y
         << " after " << run.endTime << " s";
    failures += line.str();
  }
  EXPECT_TRUE(failures.empty()) << level.name << " is not finished under sloppy timing:" << failures;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelJitterTest, testing::ValuesIn(bv::test::ShippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });

}  // namespace
