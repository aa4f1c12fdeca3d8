// The Game scene played headless through the executable: the first level from its start portal
// to its exit, the revive offer running out, and a level file that cannot be loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

namespace {
namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string log;
  nlohmann::json report;
};

fs::path TempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("brenvolt-game-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

GameRun Play(const fs::path& dir, const std::string& extra) {
  std::string cmd = std::string(BRENVOLT_BINARY) + " --headless --scene Game --level 0 --save-dir " + (dir / "save").string() +
                    " --report " + (dir / "r.json").string() + " --log " + (dir / "log.txt").string() + " " + extra +
                    " > /dev/null 2>&1";
  GameRun run;
  const int raw = std::system(cmd.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream log(dir / "log.txt");
  std::stringstream text;
  text << log.rdbuf();
  run.log = text.str();
  if (std::ifstream in(dir / "r.json"); in) run.report = nlohmann::json::parse(in, nullptr, false);
  return run;
}

TEST(GameSceneTest, TheLevel01InputFileCompletesTheLevelAndBanksTheRunsCoins) {
  fs::path dir = TempDir("level01");
  GameRun run = Play(dir, "--input " + std::string(BRENVOLT_SOURCE_TESTS) + "/replays/level01.json --seconds 40");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("async operation handle status succeeded"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("Level Complete"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("Failed To Load"), std::string::npos);
  ASSERT_TRUE(run.report.is_object());
  // The route picks up 24 coins of 10 (six of them pulled in by the magnet); a broken pickup or a bank that misses the run shows here.
  EXPECT_EQ(run.report["store"].value("Coins", 0), 240) << run.report["store"].dump();
  EXPECT_FALSE(run.report["player"]["isDead"].get<bool>());
  fs::remove_all(dir);
}

fs::path CopyContent(const fs::path& dir) {
  fs::path content = dir / "content";
  fs::copy(fs::path(BRENVOLT_SOURCE_TESTS) / ".." / "content", content, fs::copy_options::recursive);
  return content;
}

// Opens the revive offer from the first frame (with its backdrop), as a death would.
void ShowReviveOfferAtStart(const fs::path& content) {
  fs::path scene = content / "scenes" / "Game.json";
  std::ifstream in(scene);
  nlohmann::json game = nlohmann::json::parse(in, nullptr, true, true);
  in.close();
  std::function<void(nlohmann::json&)> show = [&](nlohmann::json& o) {
    if (o.value("id", "") == "revive" || o.value("id", "") == "backdrop") o["active"] = true;
    if (o.contains("children"))
      for (nlohmann::json& c : o["children"]) show(c);
  };
  for (nlohmann::json& o : game["objects"]) show(o);
  std::ofstream(scene) << game.dump();
}

TEST(GameSceneTest, TheReviveOfferLapsesAfterFiveSecondsAndFailsTheLevel) {
  fs::path dir = TempDir("revive");
  ShowReviveOfferAtStart(CopyContent(dir));
  const std::string content = "--content " + (dir / "content").string();
  EXPECT_EQ(Play(dir, content + " --seconds 4.5").log.find("FailedEvent:"), std::string::npos);
  GameRun run = Play(dir, content + " --seconds 6");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("FailedEvent:Brenvolt:Level 1"), std::string::npos) << run.log;
  fs::remove_all(dir);
}

TEST(GameSceneTest, AMissingLevelFileFailsTheLoadAndTheRunStillEndsNormally) {
  fs::path dir = TempDir("missing");
  fs::path content = CopyContent(dir);
  ASSERT_TRUE(fs::remove(content / "levels" / "level01.tmj"));
  GameRun run = Play(dir, "--content " + content.string() + " --seconds 2");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("async operation handle status failed"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("Failed To Load"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("Level Complete"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(GameSceneTest, TheHomeStartButtonStartsTheGame) {
  fs::path dir = TempDir("home");
  {
    std::ofstream input(dir / "press.json");
    input << R"({"events":[{"t":0.5,"press":"start_button"},{"t":0.6,"release":"start_button"}]})";
  }
  // --scene comes last and wins over the Game scene the helper starts in.
  GameRun run = Play(dir, "--input " + (dir / "press.json").string() + " --seconds 1.5 --scene Home");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report["scene"], "Game");
  EXPECT_NE(run.log.find("StartEvent:Brenvolt:Level 1"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
