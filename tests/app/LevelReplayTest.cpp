// Every shipped level is finished by its replay: tests/replays/levelNN.json played headless on
// level NN of the Game scene must reach the exit and bank the run's coins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <ostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
  const fs::path dir = fs::temp_directory_path() / ("brenvolt-replay-" + level.name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A level is at most 90 s for a good player; the replay gets a little more.
  const std::string cmd = std::string(BRENVOLT_BINARY) + " --headless --scene Game --level " + std::to_string(level.index) +
                          " --input " + replay.string() + " --seconds 100 --save-dir " + (dir / "save").string() +
                          " --report " + (dir / "r.json").string() + " --log " + (dir / "log.txt").string() +
                          " > /dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
  std::stringstream log;
  log << std::ifstream(dir / "log.txt").rdbuf();
  EXPECT_NE(log.str().find("StartEvent:Brenvolt:Level " + std::to_string(level.index + 1)), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("Level Complete"), std::string::npos) << log.str();
  std::ifstream in(dir / "r.json");
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object());
  EXPECT_GT(report["store"].value("Coins", 0), 0) << "the run's coins are banked: " << report["store"].dump();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelReplayTest, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<LevelReplay>& info) { return info.param.name; });

}  // namespace
