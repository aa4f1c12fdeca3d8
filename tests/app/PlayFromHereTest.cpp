// Play from here: --checkpoint N and --at X,Y start a Game run elsewhere than the start portal, as
// if the character had respawned there; a place the level does not have is a bad argument.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/ShippedLevels.h"
#include "tools/levelcheck/ReplayRun.h"

namespace {
namespace fs = std::filesystem;

struct StartCase {
  std::string arguments;
  int status;
  float x = 0, y = 0;   // where the character stands, for a good start
  std::string refusal;  // in the log, for a bad one
};

// Level 1 is 276 by 16 units with two checkpoints on the floor (its top is y 4), the first at x 60.
TEST(PlayFromHereTest, TheRunStartsWhereItWasAskedOrIsRefused) {
  const StartCase cases[] = {
      {"--checkpoint 1", 0, 60, 4, ""},
      {"--at 20,5", 0, 20, 4, ""},
      {"--checkpoint 3", 2, 0, 0, "bad value '3' for --checkpoint: level 1 has 2 checkpoints (1 to 2)"},
      {"--at 277,5", 2, 0, 0, "bad value '277,5' for --at: level 1 spans 0 to 276 by 0 to 16"},
      {"--at 5,-1", 2, 0, 0, "bad value '5,-1' for --at"},
  };
  for (const StartCase& c : cases) {
    const fs::path dir = bv::test::FreshTempDir("from-here");
    const bv::test::GameRun run =
        bv::test::RunGame(dir, "--headless --scene Game --level 0 --seconds 1 " + c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.log;
    if (c.status == 0) {
      ASSERT_TRUE(run.report.is_object()) << c.arguments;
      const auto& at = run.report["player"]["position"];
      EXPECT_NEAR(at[0].get<double>(), c.x, 0.05) << c.arguments;
      EXPECT_NEAR(at[1].get<double>(), c.y, 0.1) << c.arguments;
    } else {
      EXPECT_NE(run.log.find(c.refusal), std::string::npos) << c.arguments << "\n" << run.log;
    }
    fs::remove_all(dir);
  }
}

// Level 2's whole replay runs into the wall just past its third checkpoint and stands there until
// it jumps at 28.5 s. A run started at that checkpoint runs the two units to the wall and waits for
// the same jump: from there on the two runs are one, with no lift to tell their clocks apart, and
// they finish the level alike.
TEST(PlayFromHereTest, AWholeReplayAndOneFromTheCheckpointFinishAlikeOnceTheyMeet) {
  std::ifstream in(bv::test::ShippedLevels()[1].replay());
  const nlohmann::json whole = nlohmann::json::parse(in);
  nlohmann::json fromHere = {{"events", {{{"t", 0.5}, {"down", "Right"}}}}};
  for (const nlohmann::json& e : whole["events"])
    if (e["t"].get<double>() >= 28.5 - 1e-6) fromHere["events"].push_back(e);
  ASSERT_GT(fromHere["events"].size(), 1u);

  bv::LaunchOptions launch;
  launch.requestedLevel = 1;
  const bv::levelplay::ReplayRun a = bv::levelplay::PlayReplay(BRENVOLT_SOURCE_CONTENT, launch, whole.dump());
  launch.startCheckpoint = 3;
  const bv::levelplay::ReplayRun b = bv::levelplay::PlayReplay(BRENVOLT_SOURCE_CONTENT, launch, fromHere.dump());
  ASSERT_TRUE(a.completed && b.completed) << a.error << b.error;
  ASSERT_GE(a.checkpoints.size(), 3u);
  // The checkpoint it starts at counts as taken; the later ones are taken by both at the same moments.
  ASSERT_EQ(b.checkpoints.size(), a.checkpoints.size() - 3);
  for (size_t i = 0; i < b.checkpoints.size(); ++i) {
    EXPECT_NEAR(b.checkpoints[i].time, a.checkpoints[i + 3].time, 1e-6);
    EXPECT_EQ(b.checkpoints[i].x, a.checkpoints[i + 3].x);
  }
  EXPECT_NEAR(a.endTime, b.endTime, 1e-6);
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_EQ(a.coins - a.checkpoints[2].coins, b.coins);
}

}  // namespace
