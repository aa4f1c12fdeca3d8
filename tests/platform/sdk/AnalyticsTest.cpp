/*
 * Checks where analytics events end up and when the simulated SDKs give their answers. Events from
 * either SDK go into one shared AnalyticsLog, which writes them as JSON lines under the rig's
 * directory and repeats them in the Log. Delayed answers need the frame pump: Run moves the manual
 * clock, and work that has come due runs on the SDK thread. The tests therefore stop shortly
 * before a delay ends and again shortly after it, without sleeping.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/SimulatedEventAnalytics.h"
#include "platform/sdk/SimulatedProgressionAnalytics.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace bv {
namespace {

// A missing file gives an empty list, since getline fails at once. A line that is not complete
// JSON makes parse throw, which fails the calling test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// SdkRig's clock, log and worker exist before these members because a base is constructed first.
// Keep events declared ahead of the two SDKs, which are handed it in their constructors.
struct AnalyticsRig : test::SdkRig {
  std::filesystem::path dir;
  AnalyticsLog events;
  SimulatedProgressionAnalytics progression;
  SimulatedEventAnalytics eventSdk;

  // The directory name carries the rig's own address, so two rigs alive at once write to different
  // places. An address can come back in a later run, hence the removal here as well as in the
  // destructor.
  explicit AnalyticsRig(ProgressionAnalyticsSettings p = {}, EventAnalyticsSettings e = {})
      : dir(std::filesystem::temp_directory_path() /
            ("bv-analytics-" + std::to_string(reinterpret_cast<uintptr_t>(this)))),
        events(dir.string(), clock, log, [] { return std::string("2026-01-02T03:04:05.000Z"); }),
        progression(std::move(p), worker, clock, events, log),
        eventSdk(e, worker, clock, events) {
    std::filesystem::remove_all(dir);
  }
  ~AnalyticsRig() { std::filesystem::remove_all(dir); }
};

TEST(AnalyticsLog, EveryEventIsOneJsonLineWithItsFieldsGameTimeAndWallTimeAndGoesToTheLog) {
  AnalyticsRig rig;
  LogCapture capture(rig.log);
  EXPECT_FALSE(std::filesystem::exists(rig.dir)) << "nothing is written before the first event";
  rig.clock.Set(12.5);
  rig.progression.AddProgressionEvent(ProgressionStatus::Start, "Brenvolt", "Level1");
  rig.eventSdk.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.002}});
  const auto lines = ReadLines(rig.dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"sdk":"progression","name":"progression_start",
      "fields":{"status":"start","level1":"Brenvolt","level2":"Level1"},
      "gameTime":12.5,"wallTime":"2026-01-02T03:04:05.000Z"})"));
  EXPECT_EQ(lines[1]["name"], "ad_impression");
  EXPECT_EQ(lines[1]["fields"]["parameters"],
            nlohmann::json::parse(R"([{"name":"ad_platform","value":"AppLovin"},{"name":"value","value":0.002}])"))
      << "parameters keep their order";
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_NE(capture.Lines()[0].find("analytics: {"), std::string::npos);
}

TEST(AnalyticsLog, AnUnwritableDirectoryIsLoggedOnceAndEventsStillReachTheLog) {
  Log log;
  ManualSdkClock clock;
  const auto blocker = std::filesystem::temp_directory_path() / "bv-analytics-blocker";
  // The temporary stream closes at the end of this statement and leaves a plain file, so no
  // directory can be created below that path.
  std::ofstream(blocker) << "a file where the directory should be";
  AnalyticsLog events((blocker / "save").string(), clock, log);
  LogCapture capture(log);
  events.Append("events", "a", {});
  events.Append("events", "b", {});
  int warnings = 0;
  for (const auto& line : capture.Lines()) warnings += line.find("cannot write the analytics log") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // Two events and one warning make three lines; the second failed write adds none.
  EXPECT_EQ(capture.Lines().size(), 3u);
  std::filesystem::remove(blocker);
}

TEST(SimulatedProgressionAnalytics, RemoteValuesAreReadyAfterTheirDelayAndAnnouncedOffTheMainThread) {
  ProgressionAnalyticsSettings p;
  p.initialiseSeconds = 0.2;
  p.remoteConfigSeconds = 1;
  p.remoteConfig = {{"GATest", "b"}};
  AnalyticsRig rig(p);
  std::atomic<int> notified{0};
  std::atomic<bool> offMain{true};
  rig.progression.SetRemoteConfigListener([&] {
    if (std::this_thread::get_id() == rig.mainThread) offMain = false;
    ++notified;
  });
  rig.progression.RequestRemoteConfigUpdate();  // not ready: nothing
  rig.progression.Initialise();
  rig.progression.Initialise();  // harmless
  // Readiness is due at 0.2 + 1 = 1.2 s. This stops at 1.1 s, and the next 0.15 s reaches 1.25 s.
  rig.Run(1.1);
  EXPECT_FALSE(rig.progression.IsRemoteConfigReady());
  EXPECT_EQ(rig.progression.RemoteConfigValue("GATest", "a"), "a");
  rig.Run(0.15);
  EXPECT_TRUE(rig.progression.IsRemoteConfigReady());
  EXPECT_EQ(rig.progression.RemoteConfigValue("GATest", "a"), "b");
  EXPECT_EQ(rig.progression.RemoteConfigValue("Other", "x"), "x");
  rig.progression.RequestRemoteConfigUpdate();
  rig.Run(0.05);
  // One call came when the values got ready and one from the request after that; the request made
  // before Initialise added none.
  EXPECT_EQ(notified, 2);
  EXPECT_TRUE(offMain);
}

TEST(SimulatedEventAnalytics, TheDependencyCheckAnswersTheConfiguredStatusAfterItsDelay) {
  for (int status : {0, 7}) {
    EventAnalyticsSettings e;
    e.dependencyStatus = status;
    e.dependencySeconds = 0.3;
    AnalyticsRig rig({}, e);
    // -1 is neither tested status, so it can only mean that no answer has come.
    std::atomic<int> answer{-1};
    rig.eventSdk.CheckAndFixDependencies([&](DependencyStatus s) { answer = static_cast<int>(s); });
    rig.Run(0.25);
    EXPECT_EQ(answer, -1);
    rig.Run(0.1);
    EXPECT_EQ(answer, status);
  }
  EXPECT_STREQ(DependencyStatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
}

}  // namespace
}  // namespace bv
