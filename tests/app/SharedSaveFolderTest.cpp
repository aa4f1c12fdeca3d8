// Two copies of the real executable started at the same moment on one save folder, each playing
// a level to its end and banking its coins. Each process used to save its own copy of the total,
// so the file kept one run's coins and no one was told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/GameRun.h"

namespace {
namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// The shipped content without app-open ads: the copy that opens the folder second is a returning
// player, whose app-open ad would hold the level while its replay's keys go on.
fs::path ContentWithoutAppOpenAds(const fs::path& dir) {
  const fs::path content = dir / "content";
  fs::copy(fs::path(BRENVOLT_SOURCE_TESTS) / ".." / "content", content, fs::copy_options::recursive);
  const fs::path adsFile = content / "config" / "ads.json";
  nlohmann::json ads = nlohmann::json::parse(std::ifstream(adsFile), nullptr, true, true);
  ads["network"]["appOpen"]["fillRate"] = 0.0;
  std::ofstream(adsFile) << ads.dump(2);
  return content;
}

TEST(SharedSaveFolderTest, TwoGamesOnOneFolderLoseNoBankedCoinWithoutSayingSo) {
  const fs::path dir = bv::test::FreshTempDir("shared-save");
  const fs::path save = dir / "save";
  // Level 8 and its replay: a short level that banks coins.
  const std::string play = std::string(BRENVOLT_BINARY) + " --headless --scene Game --level 7 --content " +
                           ContentWithoutAppOpenAds(dir).string() + " --input " + BRENVOLT_SOURCE_TESTS +
                           "/replays/level08.json --seconds 14 --save-dir " + save.string();
  std::string both;
  for (const char* name : {"a", "b"})
    both += play + " --report " + (dir / name).string() + ".json --log " + (dir / name).string() + ".log >" +
            (dir / name).string() + ".out 2>&1 & ";
  ASSERT_EQ(std::system(("sh -c '" + both + "wait'").c_str()), 0);

  int savedRuns = 0;
  int fewestCoins = -1;
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    const std::string log = ReadText(dir / (std::string(name) + ".log"));
    ASSERT_NE(log.find("Level Complete"), std::string::npos) << log;
    const nlohmann::json report = nlohmann::json::parse(ReadText(dir / (std::string(name) + ".json")), nullptr, false);
    ASSERT_TRUE(report.is_object()) << ReadText(dir / (std::string(name) + ".out"));
    // What this copy believes the bank holds: what it read at start plus what it banked.
    const int coins = report["store"].value("Coins", 0);
    fewestCoins = fewestCoins < 0 ? coins : std::min(fewestCoins, coins);
    if (log.find("progress will not be saved") == std::string::npos) ++savedRuns;
  }
  // The copy that opened the folder first read an empty bank, so its total is one run's coins.
  ASSERT_GT(fewestCoins, 0);
  bv::Log log;
  EXPECT_EQ(bv::KeyValueStore::Open(save, log)->GetInt("Coins", 0), savedRuns * fewestCoins)
      << "every run that did not say it plays without saving has its coins in the bank";
  fs::remove_all(dir);
}

}  // namespace
