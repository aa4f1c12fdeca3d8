/*
 * Runs ParseCommandLine on argument lists in memory and reads back the options it fills and the
 * error text it returns. An empty error stands for success, so the tests that expect one assert it
 * before they look at an option. The refusals are a table of bad lists sharing one loop.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace bv::app {
namespace {

TEST(CommandLineTest, ParsesEveryOption) {
  // One list mixes both spellings of a value: most options take it as the next argument, while
  // --seed=42 carries it after an equals sign.
  auto r = ParseCommandLine({"--headless", "--strict", "--scene",   "Game",         "--level",    "3",
                             "--input",    "in.json",  "--seconds", "2.5",          "--save-dir", "s",
                             "--content",  "c",        "--seed=42", "--screenshot", "a.png",      "--log",
                             "l.txt",      "--report", "r.json",    "--network",    "carrier"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.strict);
  EXPECT_EQ(o.scene, "Game");
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.inputFile, "in.json");
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.saveDir, "s");
  EXPECT_EQ(o.contentDir, "c");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.screenshotFile, "a.png");
  EXPECT_EQ(o.logFile, "l.txt");
  EXPECT_EQ(o.reportFile, "r.json");
  EXPECT_EQ(o.network, "carrier");
}

TEST(CommandLineTest, RejectsBadArgumentsWithOneLine) {
  // Some rows parse as numbers and are still refused: nan, negative values, and 1e9 as a
  // coordinate. Others fail only in combination: 3,4 is a well-formed point, but not beside
  // --checkpoint.
  const std::vector<std::vector<std::string>> bad = {
      {"--no-such-flag"},
      {"--seconds"},
      {"--seconds", "-1"},
      {"--seconds", "abc"},
      {"--seconds", "nan"},
      {"--level", "-2"},
      {"--level", "1.5"},
      {"--seed", "x"},
      {"--headless=yes"},
      {"--scene", ""},
      {"stray"},
      {"--headless", "--record", "r.json"},
      {"--network", "wifi"},
      {"--checkpoint", "0"},
      {"--checkpoint", "-1"},
      {"--checkpoint", "2x"},
      {"--at", "3"},
      {"--at", "3,"},
      {"--at", ",4"},
      {"--at", "3,4,5"},
      {"--at", "nan,1"},
      {"--at", "1e9,1"},
      {"--checkpoint", "1", "--at", "3,4"},
  };
  for (const auto& args : bad) {
    auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.error.empty()) << args[0];
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLineTest, PlayFromHereTakesACheckpointNumberOrAPoint) {
  auto checkpoint = ParseCommandLine({"--checkpoint", "2"});
  ASSERT_EQ(checkpoint.error, "");
  EXPECT_EQ(checkpoint.options.checkpoint, 2);
  // The option not given must stay unset, so that a checkpoint start can be told from a point.
  EXPECT_FALSE(checkpoint.options.at);
  auto at = ParseCommandLine({"--at=12.5,-0.25"});
  ASSERT_EQ(at.error, "");
  ASSERT_TRUE(at.options.at);
  EXPECT_FLOAT_EQ(at.options.at->first, 12.5f);
  EXPECT_FLOAT_EQ(at.options.at->second, -0.25f);
}

}  // namespace
}  // namespace bv::app
