#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace bv::app {
namespace {

TEST(CommandLineTest, ParsesEveryOption) {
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
  const std::vector<std::vector<std::string>> bad = {
      {"--no-such-flag"},    {"--seconds"},     {"--seconds", "-1"}, {"--seconds", "abc"},
      {"--seconds", "nan"},  {"--level", "-2"}, {"--level", "1.5"},  {"--seed", "x"},
      {"--headless=yes"},    {"--scene", ""},   {"stray"},           {"--headless", "--record", "r.json"},
      {"--network", "wifi"},
  };
  for (const auto& args : bad) {
    auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.error.empty()) << args[0];
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace bv::app
