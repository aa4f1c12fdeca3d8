/*
 * Runs the simulated ad network through loading, showing, rewards and banners, and checks what the
 * game's side hears. An event starts on the SDK thread, passes RewardTap, and goes through
 * AdNetworkHandOver into the main-thread queue, from which the frame pump delivers it to Game. A
 * reward takes a shorter way: it raises a flag that the main thread takes when it looks. Nothing
 * arrives until Run pumps frames, so expectations follow a Run that passes the delay in question.
 */
#include <gtest/gtest.h>

#include "platform/sdk/AdNetworkHandOver.h"
#include "platform/sdk/HandOverFlag.h"
#include "platform/sdk/SimulatedAdNetworkSdk.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace bv {
namespace {

// The game's side as the direct network's orchestration will be: a reward comes in on the SDK
// thread as a flag; everything else through the hand-over.
struct Game final : AdNetworkListener {
  test::EventRecord record;
  void OnAdLoaded(AdHandle h) override { record.Add("loaded " + std::to_string(h)); }
  void OnAdLoadFailed(AdHandle h, const AdError&) override { record.Add("load failed " + std::to_string(h)); }
  void OnAdPresented(AdHandle h) override { record.Add("presented " + std::to_string(h)); }
  void OnAdFailedToPresent(AdHandle h, const AdError&) override {
    record.Add("failed to present " + std::to_string(h));
  }
  void OnAdPaid(AdHandle, const std::string& currency, int64_t micros) override {
    record.Add("paid " + currency + " " + std::to_string(micros));
  }
  void OnAdClosed(AdHandle h) override { record.Add("closed " + std::to_string(h)); }
};

// Forwards the other events unchanged but stops the reward here, turning it into a raised flag.
// This runs on the thread the SDK calls from, so it must not touch the game directly.
struct RewardTap final : AdNetworkListener {
  AdNetworkListener& next;
  HandOverFlag& reward;
  RewardTap(AdNetworkListener& n, HandOverFlag& r) : next(n), reward(r) {}
  void OnAdLoaded(AdHandle h) override { next.OnAdLoaded(h); }
  void OnAdLoadFailed(AdHandle h, const AdError& e) override { next.OnAdLoadFailed(h, e); }
  void OnAdPresented(AdHandle h) override { next.OnAdPresented(h); }
  void OnAdFailedToPresent(AdHandle h, const AdError& e) override { next.OnAdFailedToPresent(h, e); }
  void OnAdPaid(AdHandle h, const std::string& c, int64_t v) override { next.OnAdPaid(h, c, v); }
  void OnAdClosed(AdHandle h) override { next.OnAdClosed(h); }
  void OnRewardEarned(AdHandle) override { reward.Raise(); }
};

struct NetworkRig : test::SdkRig {
  // Members are built in the order they are declared, whatever this list says: game and reward
  // must stay above handOver, and handOver above tap, because each is passed to a later one.
  explicit NetworkRig(AdNetworkSettings settings)
      : sdk(std::move(settings), worker, queue, clock, log, 3), handOver(queue, game), tap(handOver, reward) {
    game.record.mainThread = mainThread;
    sdk.SetListener(&tap);
  }
  std::vector<std::string>& events() { return game.record.events; }
  SimulatedAdNetworkSdk sdk;
  Game game;
  HandOverFlag reward;
  AdNetworkHandOver handOver;
  RewardTap tap;
};

AdNetworkSettings Quick() {
  AdNetworkSettings s;
  s.initialiseSeconds = 0.3;
  s.rewarded.loadSeconds = 1;
  s.rewarded.showSeconds = 2;
  s.banner.loadSeconds = 0.5;
  // 0.0015 of a currency unit is 1500 micros, which is the "paid USD 1500" expected below.
  s.revenue = {"AdMob", 0.0015};
  return s;
}

TEST(SimulatedAdNetworkSdk, TheInitialisationCompletesOnTheSdkThreadAndItsContinuationRunsInTheNextMainUpdate) {
  NetworkRig rig(Quick());
  bool completedOffMain = false;
  bool continuedOnMain = false;
  int continued = 0;
  rig.sdk.Initialise([&] {
    completedOffMain = std::this_thread::get_id() != rig.mainThread;
    rig.sdk.RunOnNextUpdate([&] {
      continuedOnMain = std::this_thread::get_id() == rig.mainThread;
      ++continued;
    });
  });
  // Had this second call been accepted, its callback would have made continued 2.
  rig.sdk.Initialise([&] { ++continued; });  // repeated: ignored
  // Initialisation is due at 0.3 s: 0.25 s is too early, and the next 0.1 s reaches 0.35 s.
  rig.Run(0.25);
  EXPECT_EQ(continued, 0);
  rig.Run(0.1);
  EXPECT_TRUE(completedOffMain);
  EXPECT_TRUE(continuedOnMain);
  EXPECT_EQ(continued, 1);
}

TEST(SimulatedAdNetworkSdk, ARewardedVideoWatchedToTheEndRaisesTheRewardFlagOnceAndClosesAfterIt) {
  NetworkRig rig(Quick());
  const AdHandle video = rig.sdk.CreateAd(AdFormat::Rewarded, "reward-unit");
  // Unlike a banner, a video does not remember an early Show. If it did, "presented" would come
  // without the second Show below.
  rig.sdk.Show(video);  // not loaded: nothing at all
  rig.sdk.Load(video);
  rig.Run(1.05);
  ASSERT_TRUE(rig.sdk.IsLoaded(video));
  rig.sdk.Show(video);
  // The video lasts 2 s. At 1.9 s no reward may be there yet; 0.2 s later it has ended.
  rig.Run(1.9);
  EXPECT_FALSE(rig.reward.Take());
  rig.Run(0.2);
  EXPECT_TRUE(rig.reward.Take());
  EXPECT_FALSE(rig.reward.Take());
  const std::string h = std::to_string(video);
  // Payment comes with the presentation and not at the end. The reward is missing from this list
  // because it went through the flag.
  EXPECT_EQ(rig.events(), (std::vector<std::string>{"loaded " + h, "presented " + h, "paid USD 1500", "closed " + h}));
  EXPECT_TRUE(rig.game.record.allOnMain);
  EXPECT_FALSE(rig.sdk.IsLoaded(video)) << "a shown ad is spent";
}

TEST(SimulatedAdNetworkSdk, BannersShowOnceLoadedAtTheirAnchorAndDestroyedHandlesAreIgnored) {
  NetworkRig rig(Quick());
  const AdHandle banner = rig.sdk.CreateBanner("banner-unit", BannerSize::AnchoredAdaptive(320), BannerAnchor::Bottom);
  // This early Show is remembered: no second one follows the load, yet the banner is visible after
  // it.
  rig.sdk.Show(banner);
  EXPECT_TRUE(rig.sdk.VisibleBanners().empty()) << "not loaded yet";
  rig.sdk.Load(banner);
  rig.Run(0.55);  // shown before its load, it appears once loaded
  // Moving a banner that is already on screen changes its anchor at once, with no frame in
  // between.
  rig.sdk.SetBannerAnchor(banner, BannerAnchor::Top);
  auto visible = rig.sdk.VisibleBanners();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].anchor, BannerAnchor::Top);
  EXPECT_EQ(visible[0].size.width, 320);
  rig.sdk.HideBanner(banner);
  EXPECT_TRUE(rig.sdk.VisibleBanners().empty());
  rig.sdk.Destroy(banner);
  rig.sdk.Show(banner);
  rig.sdk.Load(banner);
  rig.Run(1);
  EXPECT_TRUE(rig.sdk.VisibleBanners().empty());
  // The one "loaded" is from before Destroy. A Load on the destroyed handle gives neither a
  // success nor a failure event.
  EXPECT_EQ(rig.events(), (std::vector<std::string>{"loaded " + std::to_string(banner)}));
  EXPECT_NE(rig.sdk.CreateBanner("banner-unit", BannerSize::MediumRectangle(), BannerAnchor::Center), banner)
      << "handles are never reused";
  // Banners need a size and an anchor, so the general CreateAd refuses that format and returns
  // kNoAd.
  EXPECT_EQ(rig.sdk.CreateAd(AdFormat::Banner, "x"), kNoAd);
}

}  // namespace
}  // namespace bv
