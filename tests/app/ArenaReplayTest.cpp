// The Arena played headless through the executable with the input files a developer would use.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/GameRun.h"

namespace {
namespace fs = std::filesystem;

nlohmann::json Play(const std::string& input, double seconds) {
  const fs::path dir = bv::test::FreshTempDir("arena");
  const bv::test::GameRun run =
      bv::test::RunGame(dir, "--headless --scene Arena --input " + std::string(BRENVOLT_SOURCE_TESTS) +
                                 "/replays/arena/" + input + " --seconds " + std::to_string(seconds));
  EXPECT_EQ(run.status, 0) << input;
  fs::remove_all(dir);
  return run.report["player"];
}

TEST(ArenaReplayTest, HoldingRightForOneSecondRunsEightUnitsAndStaysOnTheGround) {
  nlohmann::json start = Play("run_right.json", 0.5);
  nlohmann::json end = Play("run_right.json", 2.0);
  EXPECT_NEAR(end["position"][0].get<double>() - start["position"][0].get<double>(), 8, 0.5);
  EXPECT_TRUE(end["isOnGround"].get<bool>());
}

TEST(ArenaReplayTest, AJumpLeavesTheGroundAndLandsAgain) {
  nlohmann::json mid = Play("jump.json", 0.9);
  EXPECT_FALSE(mid["isOnGround"].get<bool>());
  EXPECT_GT(mid["position"][1].get<double>(), 1.0);
  nlohmann::json end = Play("jump.json", 2.5);
  EXPECT_TRUE(end["isOnGround"].get<bool>());
  EXPECT_NEAR(end["position"][1].get<double>(), 0, 0.05);
}

TEST(ArenaReplayTest, FallingBesideTheGrabbableWallHangsAtItsTopEdge) {
  nlohmann::json p = Play("ledge_grab.json", 4.7);
  EXPECT_TRUE(p["isHanging"].get<bool>());
  // Wall face at x = 26, top at y = 3: the wall ray's origin 0.05 short of the face, and the
  // point playerHeight (1.8) above the pivot level with the top.
  EXPECT_NEAR(p["position"][0].get<double>(), 26 - 0.05 - 0.4, 1e-3);
  EXPECT_NEAR(p["position"][1].get<double>(), 3 - 1.8, 1e-3);
  EXPECT_GE(p["velocity"][1].get<double>(), -25);
}

}  // namespace

namespace {

TEST(ArenaReplayTest, TheOnScreenRightButtonRunsLikeTheKeyboard) {
  nlohmann::json keys = Play("run_right.json", 2.0);
  nlohmann::json button = Play("press_right_button.json", 2.0);
  EXPECT_NEAR(button["position"][0].get<double>(), keys["position"][0].get<double>(), 1e-3);
}

}  // namespace

namespace {

// After every move the character is back under the player's control.
void ExpectBackToNormal(const nlohmann::json& p) {
  EXPECT_FALSE(p["stopUpdates"].get<bool>());
  EXPECT_FALSE(p["isHanging"].get<bool>());
  EXPECT_FALSE(p["isMonkeybarTravelling"].get<bool>());
  EXPECT_FALSE(p["isClimbingUp"].get<bool>());
  EXPECT_FALSE(p["isDead"].get<bool>());
  EXPECT_TRUE(p["isOnGround"].get<bool>());
}

TEST(ArenaReplayTest, EveryMoveEndsWithTheCharacterBackUnderControl) {
  struct Move {
    const char* file;
    double during, after;
    const char* flag;  // set while the move runs
  };
  for (Move m :
       {Move{"ledge_grab.json", 4.7, 6.5, "isHanging"}, Move{"climb_area.json", 2.0, 6.0, "isClimbingUp"},
        Move{"monkey_bar.json", 6.5, 9.0, "isMonkeybarTravelling"}, Move{"death_revive.json", 4.5, 6.5, "isDead"}}) {
    SCOPED_TRACE(m.file);
    EXPECT_TRUE(Play(m.file, m.during)[m.flag].get<bool>());
    ExpectBackToNormal(Play(m.file, m.after));
  }
}

}  // namespace
