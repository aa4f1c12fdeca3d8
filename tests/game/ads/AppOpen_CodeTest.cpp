/*
 * Drives the app-open ad through a simulated ads world. A launch is built, run past start-up, then
 * paused and resumed, and counts of logged lines tell whether an ad came up. An ad's age is
 * measured on a clock the tests move by hand, while loading and closing advance with the simulated
 * frames, so the two are stepped separately.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "game/ads/AppOpen_Code.h"
#include "tests/game/ads/AdsWorld.h"

namespace bv {
namespace {

using test::AdsWorld;
using namespace std::chrono_literals;

// A launch: the Ads object with a clock the test moves, run past the start-up routine.
struct Launch {
  // The key must be stored before Build, so that start-up finds it; 0 leaves it absent, as on a
  // fresh device. The clock lambda captures this, so a Launch must stay where it was constructed.
  explicit Launch(int appOpenFirstTime, SdkConfig config = test::FullFillConfig()) : ads(std::move(config)) {
    if (appOpenFirstTime) ads.store->SetInt("AppOpenFirstTime", appOpenFirstTime);
    ads.Build();
    ads.appOpen->utcNow = [this] { return now; };
  }
  void Resume() {
    ads.lifecycle.Pause();
    ads.Run(0.1);
    ads.lifecycle.Resume();
    ads.Run(0.1);
  }
  // Closing on both networks spares the caller from knowing which one holds the screen. The two
  // seconds that follow give the reload time to finish.
  void CloseCard() {
    ads.adNetwork().CloseShowing(false);
    ads.mediation().CloseShowing(false);
    ads.Run(2);
  }
  AdsWorld ads;
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + 1000h;
};

TEST(AppOpen_Code, TheFirstLaunchShowsNoAdAndMarksTheDeviceTheNextLaunchShowsIt) {
  for (const int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    Launch launch(stored);
    // The key is unchanged at 3.4 s and set at 3.7 s, so the start-up routine makes its decision
    // between the two.
    launch.ads.Run(3.4);
    EXPECT_EQ(launch.ads.store->GetInt("AppOpenFirstTime", 0), stored);
    launch.ads.Run(0.3);
    EXPECT_EQ(launch.ads.store->GetInt("AppOpenFirstTime", 0), 1);
    EXPECT_EQ(launch.ads.Count("Displayed app open ad"), stored);
    EXPECT_EQ(launch.ads.adNetwork().showing(), stored == 1);
  }
}

TEST(AppOpen_Code, OnResumeAnAdFourHoursOldIsNeitherShownNorReplaced) {
  Launch launch(0);
  launch.ads.Run(4);
  // The first ad is 3 h 59 min old and still shows. The reloaded one is exactly 4 h old at the
  // later return and does not, so the limit itself already counts as too old.
  launch.now += 3h + 59min;
  launch.Resume();
  EXPECT_EQ(launch.ads.Count("Displayed app open ad"), 1);
  launch.CloseCard();
  EXPECT_EQ(launch.ads.Count("Closed app open ad"), 1);
  // The reload after the close is the ad of the next return.
  launch.now += 4h;
  const AdHandle held = launch.ads.appOpen->ad;
  launch.Resume();
  EXPECT_EQ(launch.ads.Count("Displayed app open ad"), 1);
  EXPECT_EQ(launch.ads.appOpen->ad, held);
}

TEST(AppOpen_Code, AFullScreenAdOfTheGameSuppressesTheNextAppOpenAdOnly) {
  struct Case {
    const char* name;
    bool directInterstitialLoaded;
  };
  for (const Case& c : {Case{"a direct interstitial shown", true}, Case{"a direct turn with nothing loaded", false}}) {
    SCOPED_TRACE(c.name);
    SdkConfig config = test::FullFillConfig();
    // With no fill nothing reaches the screen, yet the pause flag is still expected: it follows
    // the game's call, not a visible ad.
    if (!c.directInterstitialLoaded) config.network.interstitial.fillRate = 0;
    Launch launch(0, config);
    launch.ads.Run(4);
    AdCaller::callads2(*launch.ads.world);
    launch.ads.Run(0.1);
    EXPECT_EQ(launch.ads.adNetwork().showing(), c.directInterstitialLoaded);
    EXPECT_TRUE(launch.ads.manager->isPausedDuetoAd);
    launch.CloseCard();
    // The first return uses up the flag without showing an ad, so the second return shows one.
    launch.Resume();
    EXPECT_EQ(launch.ads.Count("Displayed app open ad"), 0);
    EXPECT_FALSE(launch.ads.manager->isPausedDuetoAd);
    launch.Resume();
    EXPECT_EQ(launch.ads.Count("Displayed app open ad"), 1);
  }
}

TEST(AppOpen_Code, APresentationFailureDropsTheAdAndLoadsAnother) {
  Launch launch(0);
  launch.ads.Run(4);
  const AdHandle held = launch.ads.appOpen->ad;
  ASSERT_NE(held, kNoAd);
  launch.ads.appOpen->ShowAppOpenAdIfAvailable();
  // The failure is reported by hand for the held ad, which must be dropped at once. The
  // replacement is looked for only after two more seconds.
  launch.ads.appOpen->HandleFailedToPresent(held, AdError{AdError::kInternalError, "busy"});
  EXPECT_EQ(launch.ads.Count("Failed to present the ad (reason: busy)"), 1);
  EXPECT_EQ(launch.ads.appOpen->ad, kNoAd);
  launch.ads.adNetwork().CloseShowing(false);
  launch.ads.Run(2);
  EXPECT_NE(launch.ads.appOpen->ad, kNoAd);
}

}  // namespace
}  // namespace bv
