/*
 * Checks how SDK settings are read from JSON and what remains when the input is absent or wrong. A
 * ConfigReader carries the parsed JSON, the file name used in messages and the log; the config's
 * Read methods overwrite a default only with a value that passes. The captured log lines are half
 * of each result: a missing file must stay silent, while a bad value must leave one line.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdk/ConfigReader.h"
#include "platform/sdk/SdkConfig.h"

namespace bv {
namespace {

TEST(SdkConfig, TheShippedFilesReadWithoutALogLineAndCarryTheKeysAndUnitIds) {
  Log log;
  LogCapture capture(log);
  const SdkConfig config = SdkConfig::Read(BRENVOLT_SOURCE_CONTENT, log);
  // The message is streamed only when the check fails, which is when there is a line, so front()
  // is not called on an empty list.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
  EXPECT_FALSE(config.mediation.sdkKey.empty());
  EXPECT_FALSE(config.mediation.rewardedUnitId.empty());
  EXPECT_FALSE(config.network.appOpenUnitId.empty());
  EXPECT_FALSE(config.progression.gameKey.empty());
  EXPECT_EQ(config.progression.remoteConfig.count("GATest"), 1u);
}

TEST(SdkConfig, AMissingFileKeepsEveryDefaultSilentlyAndIdsDefaultToEmpty) {
  Log log;
  LogCapture capture(log);
  const SdkConfig config = SdkConfig::Read("/nonexistent/brenvolt-content", log);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(config.mediation.sdkKey.empty());
  EXPECT_TRUE(config.network.rewardedUnitId.empty());
  EXPECT_EQ(config.mediation.interstitial.fillRate, 1);
  // The built-in list has two networks. A missing file leaves it as it is.
  EXPECT_EQ(config.mediation.networks.size(), 2u);
}

TEST(SdkConfig, EachBadValueKeepsItsDefaultWithOneLogLineNamingTheKey) {
  struct Case {
    const char* json;
    const char* key;
  };
  // The cases cover a number out of range, a wrong type and lists. A list is taken whole or not at
  // all: "maybe" also discards the "fill" before it, and a network with only a name, or an empty
  // network list, leaves the two defaults.
  const Case cases[] = {
      {R"({"mediation": {"interstitial": {"fillRate": 1.5}}})", "mediation.interstitial.fillRate"},
      {R"({"mediation": {"rewarded": {"loadSeconds": -1}}})", "mediation.rewarded.loadSeconds"},
      {R"({"mediation": {"rewarded": {"watchedToEnd": "yes"}}})", "mediation.rewarded.watchedToEnd"},
      {R"({"mediation": {"sdkKey": 42}})", "mediation.sdkKey"},
      {R"({"mediation": {"interstitial": {"loadResults": ["fill", "maybe"]}}})", "mediation.interstitial.loadResults"},
      {R"({"mediation": {"networks": [{"name": "AdMob"}]}})", "mediation.networks"},
      {R"({"mediation": {"networks": []}})", "mediation.networks"},
      {R"({"network": {"appOpen": {"showSeconds": "long"}}})", "network.appOpen.showSeconds"},
  };
  // Log, capture and config are new for each case, so the single line counted below belongs to
  // that case.
  for (const Case& c : cases) {
    Log log;
    LogCapture capture(log);
    SdkConfig config;
    config.ReadAds(ConfigReader(nlohmann::json::parse(c.json), "ads.json", log));
    ASSERT_EQ(capture.Lines().size(), 1u) << c.json;
    EXPECT_NE(capture.Lines()[0].find(std::string("ads.json: ") + c.key + ": expected"), std::string::npos)
        << capture.Lines()[0];
    const SdkConfig defaults;
    EXPECT_EQ(config.mediation.interstitial.fillRate, defaults.mediation.interstitial.fillRate);
    EXPECT_EQ(config.mediation.rewarded.loadSeconds, defaults.mediation.rewarded.loadSeconds);
    EXPECT_EQ(config.mediation.networks.size(), defaults.mediation.networks.size());
    EXPECT_TRUE(config.mediation.interstitial.loadResults.empty());
  }
  // A bad key never echoes the key it keeps.
  Log log;
  LogCapture capture(log);
  SdkConfig config;
  // The key is empty by default. Setting one first gives the test something to find in the log
  // line, and shows that a rejected value keeps what was there before the read and not just the
  // built-in default.
  config.mediation.sdkKey = "kept-secret-key-abcd";
  config.ReadAds(ConfigReader(nlohmann::json::parse(R"({"mediation": {"sdkKey": ["x"]}})"), "ads.json", log));
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].find("kept-secret"), std::string::npos) << capture.Lines()[0];
  EXPECT_EQ(config.mediation.sdkKey, "kept-secret-key-abcd");
  // A status must be a whole number.
  config.ReadAnalytics(
      ConfigReader(nlohmann::json::parse(R"({"events": {"dependencyStatus": 2.5}})"), "analytics.json", log));
  // 2.5 is refused and not cut down to 2, so the status stays 0.
  EXPECT_EQ(config.events.dependencyStatus, 0);
  // The capture is still the one from the key check above: one line from there and one from here.
  EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(SdkConfig, AScriptOfLoadResultsIsRead) {
  Log log;
  SdkConfig config;
  config.ReadAds(ConfigReader(nlohmann::json::parse(R"({"network": {"rewarded": {"loadResults": ["fail", "fill"]}}})"),
                              "ads.json", log));
  // "fail" reads as false and "fill" as true, in the order written.
  EXPECT_EQ(config.network.rewarded.loadResults, (std::vector<bool>{false, true}));
}

TEST(MaskedId, ShowsOnlyTheLastFourCharacters) {
  EXPECT_EQ(MaskedId("abcdefgh1234"), "...1234");
  // An id of three characters shows none of them, since its last four would be the whole id.
  EXPECT_EQ(MaskedId("abc"), "***");
  EXPECT_EQ(MaskedId(""), "(none)");
}

}  // namespace
}  // namespace bv
