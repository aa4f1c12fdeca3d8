/*
 * Checks the ad manager, the direct network's component and the rewarded button against simulated
 * SDKs, reading results from the log, stored values, public fields and which SDK is showing. A
 * button press plays the mediation video or falls back to the direct network's, and a payout comes
 * back to a small counter component bound as the button's reward. Each test builds its own world
 * and steps its frames by hand, so loads and closings happen at predictable moments. Some ad state
 * is static and outlives a world, so a test that depends on it resets or sets it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/ads/RewardedVideoAdCaller.h"
#include "game/flow/Static.h"
#include "platform/core/Fields.h"
#include "platform/core/TypeRegistry.h"
#include "tests/game/ads/AdsWorld.h"

namespace bv {

// The reward action of the test's button: counts its calls and whether they came on the main
// thread.
class TestRewardCounter : public Component {
  BV_COMPONENT(TestRewardCounter)
 public:
  void Grant() {
    ++grants;
    // Latches: one call from another thread leaves it false, however many calls on the main thread
    // follow.
    onMain = onMain && std::this_thread::get_id() == main;
    grantedInFrame = world().time().frameCount();
  }
  int grants = 0;
  bool onMain = true;
  // Taken when the component is constructed, which happens on the thread running the test body.
  std::thread::id main = std::this_thread::get_id();
  long long grantedInFrame = -1;
};
BV_DEFINE_COMPONENT(TestRewardCounter)
void TestRewardCounter::Describe(TypeBuilder<TestRewardCounter>& t) { t.Operation("Grant", &TestRewardCounter::Grant); }

namespace {

using test::AdsWorld;

// A button object whose reward is bound by operation name through the type registry. Both pointers
// refer to components of an object in the ads world, so this must not be used after that world is
// gone.
struct RewardedButton {
  explicit RewardedButton(AdsWorld& ads) {
    SceneObject* o = ads.world->CreateObject("DoubleCoins");
    counter = o->AddComponent<TestRewardCounter>();
    caller = o->AddComponent<RewardedVideoAdCaller>();
    caller->rewardEvent.push_back({counter, TestRewardCounter::StaticType().FindOperation("Grant")});
  }
  TestRewardCounter* counter = nullptr;
  RewardedVideoAdCaller* caller = nullptr;
};

TEST(AdsManager, FourFailedInterstitialLoadsStopTheRetriesUntilALoadStartedOtherwiseSucceeds) {
  SdkConfig config = test::FullFillConfig();
  // Only the first four loads are scripted to fail; later ones follow the fill rate of 1 and
  // succeed.
  config.mediation.interstitial.loadResults = {false, false, false, false};
  AdsWorld ads(config, AdsWorld::kManager);
  ads.Build();
  ads.Run(40);
  EXPECT_EQ(ads.Count("Interstitial FailedToReceiveAd=>No Fill"), 4);
  EXPECT_EQ(ads.Count("Interstitial loading start=>"), 4);
  // Four starts are one first load and three retries, and the count rests at 3 until a load
  // succeeds.
  EXPECT_EQ(ads.manager->interRequestTime, 3);
  ads.manager->RequestInter();
  ads.Run(2);
  EXPECT_EQ(ads.Count("Max Interstitial ad loaded"), 1);
  EXPECT_EQ(ads.manager->interRequestTime, 0);
}

TEST(AdsManager, ARewardedVideoRunsTheButtonsRewardsOnlyWhenItPaysOut) {
  struct Case {
    const char* name;
    bool initialised;
    bool ready;
    bool watchedToEnd;
    int grants;
    const char* line;  // what the button logs; empty: nothing at all
    bool directShown;
  };
  const Case cases[] = {
      {"watched to the end", true, true, true, 1, "video ad successfully seen", false},
      {"closed early", true, true, false, 0, "video ad successfully not seen", false},
      {"not ready: the direct network's video instead", true, false, true, 1, "video ad successfully not seen", true},
      {"before the SDK initialised", false, true, true, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ad type is static, so the Max left by the first case could otherwise leak into the next,
    // which expects Admob.
    Static::ResetToInitialValues();
    SdkConfig config = test::FullFillConfig();
    config.mediation.rewarded.watchedToEnd = c.watchedToEnd;
    // 1000 s is far beyond the roughly 8 s each case runs, so that SDK never finishes
    // initialising.
    config.mediation.initialiseSeconds = c.initialised ? 0.5 : 1000;
    // At 1 s a load, four failures outlast the 3 s before the button is pressed.
    if (!c.ready) config.mediation.rewarded.loadResults = {false, false, false, false};
    AdsWorld ads(config, AdsWorld::kManager | AdsWorld::kNetwork);
    ads.Build();
    RewardedButton button(ads);
    ads.Run(3);
    ads.log.ClearHistory();
    button.caller->WatchRewardedVideo();
    // Long enough for a video to appear, and well short of the 3 s after which it closes by
    // itself.
    ads.Run(0.1);
    EXPECT_EQ(ads.adNetwork().showing(), c.directShown);
    ads.Run(5);  // every card has closed by itself
    EXPECT_EQ(button.counter->grants, c.grants);
    EXPECT_TRUE(button.counter->onMain);
    // One outcome line in total, not one of each; a press before initialisation logs neither.
    EXPECT_EQ(ads.Count("video ad successfully seen") + ads.Count("video ad successfully not seen"), *c.line ? 1 : 0);
    if (*c.line) {
      EXPECT_EQ(ads.Count(c.line), 1);
    }
    // Max needs a payout from the mediation video itself. The fallback case also grants once, but
    // through the direct network, so it stays at Admob.
    EXPECT_EQ(Static::adType, c.grants && !c.directShown ? Static::RewardAd::Max : Static::RewardAd::Admob);
    EXPECT_EQ(ads.manager->Callback, nullptr);
  }
}

TEST(AdsManager, ADirectNetworkRewardReachesTheButtonOnceInTheUpdateAfterItAndANewVideoLoads) {
  AdsWorld ads(test::FullFillConfig(), AdsWorld::kNetwork);
  ads.Build();
  RewardedButton button(ads);
  ads.Run(3);
  // The reward is routed to this object by hand because the test shows the video directly instead
  // of pressing the button.
  AdmobIntilization::_instance->callBackObject = &button.caller->object();
  const AdHandle first = AdmobIntilization::rewardedAd;
  ads.network->ShowRewardAd();
  ads.Run(0.1);
  ASSERT_TRUE(ads.adNetwork().showing());
  ads.adNetwork().CloseShowing(true);
  // The video is closed between frames, so the reward is due in the very next one, not during the
  // close.
  const long long closedIn = ads.world->time().frameCount() + 1;
  ads.Run(1);
  EXPECT_EQ(button.counter->grants, 1);
  EXPECT_TRUE(button.counter->onMain);
  EXPECT_EQ(button.counter->grantedInFrame, closedIn);
  EXPECT_NE(AdmobIntilization::rewardedAd, first);
  // Time for the replacement video's 1 s load, and for a repeated grant to show up if there were
  // one.
  ads.Run(2);
  EXPECT_EQ(button.counter->grants, 1);
  EXPECT_TRUE(ads.adNetwork().IsLoaded(AdmobIntilization::rewardedAd));
}

TEST(AdsManager, NothingLoadedAnywhereTellsThePlayerTheNetworkIsNotAvailable) {
  AdsWorld ads(test::FullFillConfig(), AdsWorld::kNetwork);
  ads.Build();
  // Initialising takes 0.3 s and loading 1 s more, so at 0.6 s a handle exists but its video is
  // not ready.
  ads.Run(0.6);  // the first video is still loading
  const AdHandle failed = AdmobIntilization::rewardedAd;
  ASSERT_NE(failed, kNoAd);
  ads.network->ShowRewardAd();  // no toast in this world: only the reload shows
  EXPECT_NE(AdmobIntilization::rewardedAd, failed);
  ads.Run(2);
  ads.network->ShowRewardAd();
  ads.Run(0.1);
  EXPECT_TRUE(ads.adNetwork().showing());
}

TEST(AdsManager, OnlyRevenueOfTheDirectNetworkInAnyLetterCaseSendsAnImpressionEvent) {
  const std::pair<const char*, int> cases[] = {
      {"AdMob", 1}, {"ADMOB", 1}, {"admob", 1}, {"AppLovin", 0}, {"Unity Ads", 0}};
  for (const auto& [network, events] : cases) {
    SCOPED_TRACE(network);
    AdsWorld ads(test::FullFillConfig(), AdsWorld::kManager);
    ads.Build();
    ads.log.ClearHistory();
    ads.manager->HandleRevenuePaid({network, "unit-7f3a9c21", AdFormat::Interstitial, 0.002});
    ads.Run(0.1);
    int seen = 0;
    for (const std::string& line : ads.log.History()) seen += line.find("\"ad_impression\"") != std::string::npos;
    EXPECT_EQ(seen, events);
    for (const std::string& line : ads.log.History())
      EXPECT_EQ(line.find("unit-7f3a9c21"), std::string::npos) << "unit ids are logged masked: " << line;
    if (events) {
      // The source keeps the letter case it arrived with, so ADMOB is expected as ADMOB, while the
      // platform is AppLovin in each case.
      const std::string expected = std::string("{\"name\":\"ad_source\",\"value\":\"") + network + "\"}";
      bool found = false;
      for (const std::string& line : ads.log.History())
        found = found || (line.find("{\"name\":\"ad_platform\",\"value\":\"AppLovin\"}") != std::string::npos &&
                          line.find(expected) != std::string::npos &&
                          line.find("{\"name\":\"currency\",\"value\":\"USD\"}") != std::string::npos);
      EXPECT_TRUE(found);
    }
  }
}

TEST(AdsManager, SmallDevicesStopTheBannersAndTheLargeBannerThenStaysHidden) {
  // The two sizes sit on either side of the rule: 1024 itself still counts as small, 2048 does
  // not.
  for (const int megabytes : {1024, 2048}) {
    SCOPED_TRACE(megabytes);
    AdsWorld ads(test::FullFillConfig(), AdsWorld::kAll, megabytes);
    ads.Build();
    ads.Run(3);
    BigBanner::instance->bannerBigBannerShow();
    ads.Run(1);
    EXPECT_EQ(ads.store->GetInt("AdsStop", 0), megabytes <= 1024 ? 1 : 0);
    EXPECT_EQ(ads.mediation().MrecVisible("mrec"), megabytes > 1024);
  }
}

TEST(AdsManager, MutedAdsFollowTheStoredAudioSwitchFromTheNextLoad) {
  AdsWorld ads(test::FullFillConfig(), AdsWorld::kManager);
  ads.Build();
  ads.Run(3);
  EXPECT_FALSE(ads.mediation().muted());
  ads.store->SetInt("Audio", 0);
  // No frame runs between storing the switch and this check, so the load call itself has to pass
  // the mute on.
  ads.manager->LoadInterstitial();
  EXPECT_TRUE(ads.mediation().muted());
}

}  // namespace
}  // namespace bv
