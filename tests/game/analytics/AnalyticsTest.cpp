/*
 * Checks what reaches the analytics services: progression events, the remote configuration probe
 * with its retries, and the enabling of the event SDK. The first two tests provide a recording
 * fake to a flow scene's world before the code under test uses it. The third installs simulated
 * SDKs in a world of its own and reads the outcome from the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/analytics/Analytics.h"
#include "game/analytics/FirebaseHandler.h"
#include "game/flow/Static.h"
#include "platform/sdk/ProgressionAnalyticsSdk.h"
#include "platform/sdk/SimulatedSdks.h"
#include "tests/game/flow/FlowTestScene.h"

namespace bv {
namespace {

// The progression events as "status level1 level2".
struct RecordingProgression final : ProgressionAnalyticsSdk {
  void Initialise() override { ++initialised; }
  void AddProgressionEvent(ProgressionStatus status, const std::string& level1, const std::string& level2,
                           const std::string&) override {
    events.push_back(std::string(ProgressionStatusName(status)) + " " + level1 + " " + level2);
  }
  bool IsRemoteConfigReady() const override { return ready; }
  std::string RemoteConfigValue(const std::string&, const std::string& fallback) const override {
    // An empty value plays the part of a key that is not configured, so the caller gets its own
    // fallback back.
    return value.empty() ? fallback : value;
  }
  void SetRemoteConfigListener(std::function<void()>) override {}
  void RequestRemoteConfigUpdate() override {}
  std::vector<std::string> events;
  int initialised = 0;
  bool ready = true;
  std::string value;
};

TEST(Analytics, AnAttemptAtLevelIndexZeroIsLevel1AndARevivedAttemptFailsOnce) {
  test::FlowTestScene scene;
  RecordingProgression progression;
  // This has to come before Build and the first frames, because the level loader initialises the
  // SDK as it starts.
  scene.world->Provide<ProgressionAnalyticsSdk>(&progression);
  scene.Build();
  scene.Frames(2);
  EXPECT_EQ(progression.initialised, 1);  // the level loader's start-up
  // levelToLoad counts from zero, so index 0 is reported as level 1.
  Static::GA_LevelStartEvent("Brenvolt", scene.loader->levelToLoad + 1, *scene.world);
  EXPECT_EQ(scene.Count("StartEvent:Brenvolt:Level 1"), 1);
  scene.player->Dead();
  scene.Seconds(2.1);
  scene.ui->RevivePanelState(true);
  scene.ui->RevivePressed();
  scene.player->Dead();
  scene.Seconds(2.1);
  scene.ui->RevivePanelState(true);
  scene.revive->TimeUp();
  // Two deaths, one revived and one left to run out, still make a single fail event. The level is
  // written without a space here, unlike in the StartEvent log line.
  EXPECT_EQ(progression.events, (std::vector<std::string>{"start Brenvolt Level1", "fail Brenvolt Level1"}));
}

TEST(Analytics, TheRemoteConfigurationProbeAlwaysLeavesBAtZero) {
  struct Case {
    bool ready;
    const char* value;
    const char* line;  // empty: no line
  };
  const Case cases[] = {{true, "b", "GameAnalyticsTest b"}, {true, "a", "GameAnalyticsTest a"}, {false, "b", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    test::FlowTestScene scene;
    RecordingProgression progression;
    progression.ready = c.ready;
    progression.value = c.value;
    scene.world->Provide<ProgressionAnalyticsSdk>(&progression);
    // 7 is neither the expected 0 nor the -1 read for a missing key, so finding 0 later proves
    // that the probe wrote it.
    scene.store->SetInt("B", 7);
    Analytics* analytics = scene.world->CreateObject("Analytics")->AddComponent<Analytics>();
    analytics->AbTest();
    // Three retries take 6 s, so 8 s is enough for the count to reach its final 3 when the
    // configuration never becomes ready. A ready one needs no retry and leaves the count at 0.
    scene.Seconds(8);  // the retries, 2 s apart
    EXPECT_EQ(scene.store->GetInt("B", -1), 0);
    if (*c.line) {
      EXPECT_EQ(scene.Count(c.line), 1);
    }
    EXPECT_EQ(analytics->rulesRecallTime, c.ready ? 0 : 3);
  }
}

TEST(Analytics, TheEventSdkIsEnabledOnlyWhenItsDependenciesResolve) {
  // Status 0 means the dependencies resolved; 3 is the failure that the log names
  // UnavailableMissing.
  for (const int status : {0, 3}) {
    SCOPED_TRACE(status);
    Log log;
    log.KeepHistory(true);
    {
      // The inner scope ends the world before the log is read, so the log has to outlive it.
      // Uninstall runs while the world the SDKs were installed in still exists.
      World world(log, 1);
      SdkConfig config;
      config.events.dependencyStatus = status;
      SimulatedSdks sdks(world, config, "", 1);
      sdks.Install();
      world.CreateObject("Firebase")->AddComponent<FirebaseHandler>();
      for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
      sdks.Uninstall();
    }
    EXPECT_EQ(log.Contains("Enabling data collection."), status == 0);
    EXPECT_EQ(log.Contains("Set user properties."), status == 0);
    EXPECT_EQ(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"), status == 3);
  }
}

}  // namespace
}  // namespace bv
