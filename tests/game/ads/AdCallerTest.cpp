/*
 * Drives AdCaller inside a simulated ad world and judges it by its log lines and by which SDK has
 * an ad on screen. Requests through callads are held to an interval, while callads2 takes a
 * rotation turn directly. The rotation count is a static of AdCaller, so the offline test sets it
 * by hand before checking it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/AdCaller.h"
#include "tests/game/ads/AdsWorld.h"

namespace bv {
namespace {

using test::AdsWorld;

TEST(AdCaller, AnIntervalOfThirtySecondsCountsOnlyGameTime) {
  struct Case {
    const char* name;
    double pausedSeconds;                                  // spent at time scale 0 right after the first request
    std::vector<std::pair<double, const char*>> requests;  // game time, the line it logs
  };
  const Case cases[] = {
      {"requests at 0, 10 and 31 s", 0, {{0, "show int ad"}, {10, "wait 30 sec for ad"}, {31, "show int ad"}}},
      {"a minute in the pause panel", 60, {{0, "show int ad"}, {29, "wait 30 sec for ad"}, {30.5, "show int ad"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld ads(test::FullFillConfig(), AdsWorld::kCaller);
    ads.Build();
    ads.caller->time = 30;
    double now = 0;
    for (const auto& [at, line] : c.requests) {
      // Request times are absolute, so only the difference is run: from 10 to 31 that is 21 s.
      ads.Run(at - now);
      now = at;
      ads.log.ClearHistory();
      ads.caller->callads();
      EXPECT_EQ(ads.Count(line), 1) << "at " << at;
      // The pause is left out of now. If paused time counted, the request at 29 would come 89 s
      // after the first and be accepted instead of told to wait.
      if (at == 0 && c.pausedSeconds > 0) {
        ads.world->time().setTimeScale(0);
        ads.Run(c.pausedSeconds);
        ads.world->time().setTimeScale(1);
      }
    }
  }
}

// Which network is on screen after a rotation turn, then closes it and waits for the reloads.
std::string ShowTurn(AdsWorld& ads) {
  AdCaller::callads2(*ads.world);
  ads.Run(0.1);
  std::string shown = ads.mediation().showing() ? "mediation" : ads.adNetwork().showing() ? "direct" : "none";
  ads.mediation().CloseShowing(false);
  ads.adNetwork().CloseShowing(false);
  // Three seconds outlast the 1 s load, so the next turn finds both networks filled again.
  ads.Run(3);
  return shown;
}

TEST(AdCaller, AcceptedRequestsRotateDirectDirectMediation) {
  AdsWorld ads;
  ads.Build();
  ads.Run(3);
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) shown.push_back(ShowTurn(ads));
  EXPECT_EQ(shown, (std::vector<std::string>{"direct", "direct", "mediation", "direct", "direct", "mediation"}));
}

TEST(AdCaller, OfflineARequestShowsNothingKeepsTheRotationAndStillRestartsTheInterval) {
  AdsWorld ads;
  ads.Build();
  ads.Run(3);
  ads.reachability.set(NetworkReachability::NotReachable);
  AdCaller::_countAds = 1;
  ads.caller->callads();
  ads.Run(0.5);
  EXPECT_EQ(ads.Count("show int ad"), 1);
  EXPECT_FALSE(ads.mediation().showing() || ads.adNetwork().showing());
  EXPECT_EQ(AdCaller::_countAds, 1);
  EXPECT_FALSE(ads.caller->isShowAd);
  // Carrier data counts as a connection.
  ads.reachability.set(NetworkReachability::CarrierData);
  // The count moves from 1 to 2 only now, so the offline request used up no turn.
  ShowTurn(ads);
  EXPECT_EQ(AdCaller::_countAds, 2);
}

TEST(AdCaller, ASwallowedRequestClearsTheSwitchAndConsumesNoInterval) {
  AdsWorld ads(test::FullFillConfig(), AdsWorld::kCaller);
  ads.Build();
  ads.caller->isRewarded = true;
  ads.caller->callads();
  EXPECT_FALSE(ads.caller->isRewarded);
  // Still true because no interval began; an accepted request leaves it false, as the offline test
  // shows.
  EXPECT_TRUE(ads.caller->isShowAd);
  EXPECT_EQ(ads.Count("show int ad"), 0);
}

}  // namespace
}  // namespace bv
