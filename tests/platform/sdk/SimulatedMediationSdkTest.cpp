/*
 * Drives the simulated mediation SDK through initialising, loading, showing and closing ads, and
 * compares the events that reach the game with exact lists of text. The SDK raises events on its
 * own thread into Tap, which passes them to MediationHandOver; the frame pump then delivers them
 * to Recorder on the main thread. State queries such as IsInterstitialReady ask the SDK directly,
 * while events need a Run first. Most tests call InitialiseNow before loading, since a load
 * requested earlier is dropped. Delays are checked by stopping just short of them and then just
 * past them.
 */
#include <gtest/gtest.h>

#include "platform/sdk/MediationHandOver.h"
#include "platform/sdk/SimulatedMediationSdk.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace bv {
namespace {

// A format other than rewarded or MREC comes out as "inter".
const char* Short(AdFormat f) { return f == AdFormat::Rewarded ? "rewarded" : f == AdFormat::Mrec ? "mrec" : "inter"; }

struct Recorder final : MediationListener {
  test::EventRecord record;
  void OnInitialised() override { record.Add("initialised"); }
  void OnAdLoaded(AdFormat f, const std::string&) override { record.Add(std::string("loaded ") + Short(f)); }
  // The error code goes into the text here, so tests can tell NO_FILL from another failure. A
  // failed display is recorded without its code.
  void OnAdLoadFailed(AdFormat f, const std::string&, const AdError& e) override {
    record.Add(std::string("load failed ") + Short(f) + " " + e.codeName());
  }
  void OnAdDisplayed(AdFormat f, const std::string&) override { record.Add(std::string("displayed ") + Short(f)); }
  void OnAdDisplayFailed(AdFormat f, const std::string&, const AdError&) override {
    record.Add(std::string("display failed ") + Short(f));
  }
  void OnAdHidden(AdFormat f, const std::string&) override { record.Add(std::string("hidden ") + Short(f)); }
  void OnRewardReceived(const std::string&) override { record.Add("reward"); }
  void OnRevenuePaid(const AdImpression& i) override {
    record.Add("revenue " + std::string(Short(i.format)) + " " + i.networkName + " " + i.adUnitId);
  }
};

// The SDK as the game will hold it: events from the SDK thread through the hand-over, plus a
// listener on the SDK's side that notes the thread the SDK itself raises them on.
struct MediationRig : test::SdkRig {
  // Only the initialised and loaded events are noted as "raw"; the rest pass through unrecorded. A
  // check on this record's threads therefore says nothing about the other events.
  struct Tap final : MediationListener {
    MediationListener& next;
    test::EventRecord record;
    explicit Tap(MediationListener& n) : next(n) {}
    void OnInitialised() override {
      record.Add("raw");
      next.OnInitialised();
    }
    void OnAdLoaded(AdFormat f, const std::string& u) override {
      record.Add("raw");
      next.OnAdLoaded(f, u);
    }
    void OnAdLoadFailed(AdFormat f, const std::string& u, const AdError& e) override { next.OnAdLoadFailed(f, u, e); }
    void OnAdDisplayed(AdFormat f, const std::string& u) override { next.OnAdDisplayed(f, u); }
    void OnAdDisplayFailed(AdFormat f, const std::string& u, const AdError& e) override {
      next.OnAdDisplayFailed(f, u, e);
    }
    void OnAdHidden(AdFormat f, const std::string& u) override { next.OnAdHidden(f, u); }
    void OnRewardReceived(const std::string& u) override { next.OnRewardReceived(u); }
    void OnRevenuePaid(const AdImpression& i) override { next.OnRevenuePaid(i); }
  };

  // The tap points at handOver, which points at game, so the members must stay declared in that
  // order. The record's thread ids are set before the listener is attached, so no event can be
  // judged against an unset id.
  explicit MediationRig(MediationSettings settings, uint64_t seed = 7)
      : sdk(std::move(settings), worker, clock, log, seed), handOver(queue, game), tap(handOver) {
    game.record.mainThread = mainThread;
    tap.record.mainThread = mainThread;
    sdk.SetListener(&tap);
  }
  std::vector<std::string>& events() { return game.record.events; }
  // Brings the SDK to the ready state and drops the "initialised" event, so a test's expected list
  // starts with its own first event.
  void InitialiseNow() {
    sdk.SetSdkKey("secret-mediation-key-1234");
    sdk.Initialise();
    Run(settingsInitialise + 0.05);
    events().clear();
  }

  // A fixed copy of the delay, not read from the settings passed in. A test that raises
  // initialiseSeconds must raise this too, or InitialiseNow returns before the SDK is ready.
  double settingsInitialise = 0.5;
  SimulatedMediationSdk sdk;
  Recorder game;
  MediationHandOver handOver;
  Tap tap;
};

MediationSettings Quick() {
  MediationSettings s;
  // The order matters: impressions are credited to the networks in turn, starting with the first.
  s.networks = {{"AdMob", 0.002}, {"Other", 0.001}};
  s.interstitial.loadSeconds = 1;
  s.interstitial.showSeconds = 3;
  s.rewarded.loadSeconds = 1;
  s.rewarded.showSeconds = 5;
  return s;
}

TEST(SimulatedMediationSdk, InitialisesOnceAfterItsDelayRaisingOnTheSdkThreadAndHandingOverToTheMainThread) {
  MediationRig rig(Quick());
  LogCapture capture(rig.log);
  rig.sdk.LoadInterstitial("inter");  // before initialisation: dropped
  rig.sdk.SetSdkKey("secret-mediation-key-1234");
  rig.sdk.Initialise();
  rig.sdk.Initialise();
  // The delay is 0.5 s: still waiting at 0.45 s, done at 0.55 s.
  rig.Run(0.45);
  EXPECT_FALSE(rig.sdk.IsInitialised());
  EXPECT_TRUE(rig.events().empty());
  rig.Run(0.1);
  EXPECT_TRUE(rig.sdk.IsInitialised());
  EXPECT_EQ(rig.events(), (std::vector<std::string>{"initialised"}));
  // A load takes 1 s here, so an early request that had been kept would have shown up as a second
  // event by now.
  rig.Run(2);
  EXPECT_EQ(rig.events().size(), 1u) << "the early load must have been dropped";
  EXPECT_TRUE(rig.game.record.allOnMain);
  EXPECT_FALSE(rig.tap.record.anyOnMain) << "the SDK raises its events off the main thread";
  // The key is logged masked, never in full.
  for (const auto& line : capture.Lines()) EXPECT_EQ(line.find("secret-mediation"), std::string::npos) << line;
  EXPECT_TRUE(capture.Contains("mediation SDK (simulated): initialising with key ...1234"));
}

TEST(SimulatedMediationSdk, ScriptedLoadResultsComeInTurnThenTheFillRate) {
  MediationSettings s = Quick();
  // With a fill rate of 0, the second load can succeed only because the script decides it. The
  // fourth load finds the script used up and fails by the rate.
  s.interstitial.loadResults = {false, true, false};
  s.interstitial.fillRate = 0;
  MediationRig rig(s);
  rig.InitialiseNow();
  std::vector<std::string> expected = {"load failed inter NO_FILL", "loaded inter", "load failed inter NO_FILL",
                                       "load failed inter NO_FILL"};
  for (size_t i = 0; i < expected.size(); ++i) {
    if (i == 2) {
      // A ready ad is spent only by showing it.
      rig.sdk.ShowInterstitial("inter");
      // The interstitial stays up for 3 s, so 3.1 s takes it past its end. Its display, revenue
      // and hidden events are then cleared to leave one load result per pass.
      rig.Run(3.1);
      rig.events().clear();
    }
    rig.sdk.LoadInterstitial("inter");
    rig.sdk.LoadInterstitial("inter");  // already loading: ignored
    rig.Run(0.95);
    EXPECT_FALSE(rig.sdk.IsInterstitialReady("inter"));
    rig.Run(0.1);
    // Two load calls were made, but just one result may arrive.
    ASSERT_EQ(rig.events().size(), 1u) << i;
    EXPECT_EQ(rig.events().back(), expected[i]);
    EXPECT_EQ(rig.sdk.IsInterstitialReady("inter"), expected[i] == "loaded inter");
    rig.events().clear();
  }
}

TEST(SimulatedMediationSdk, AShownInterstitialDisplaysPaysWithTheNetworksInTurnAndHidesAfterItsTime) {
  MediationRig rig(Quick());
  rig.InitialiseNow();
  // Two networks are configured, so the third show wraps round to the first.
  for (const char* network : {"AdMob", "Other", "AdMob"}) {
    rig.sdk.LoadInterstitial("inter");
    rig.Run(1.05);
    rig.events().clear();
    rig.sdk.ShowInterstitial("inter");
    // Show takes effect within the call: the SDK counts as showing and the ad is spent before a
    // frame has run. The events follow later.
    EXPECT_TRUE(rig.sdk.showing());
    EXPECT_FALSE(rig.sdk.IsInterstitialReady("inter"));
    // 2.9 s is just short of the 3 s display, so "hidden" must still be missing; the next 0.2 s
    // passes the end.
    rig.Run(2.9);
    EXPECT_EQ(rig.events(),
              (std::vector<std::string>{"displayed inter", std::string("revenue inter ") + network + " inter"}));
    rig.Run(0.2);
    EXPECT_EQ(rig.events().back(), "hidden inter");
    EXPECT_FALSE(rig.sdk.showing());
  }
}

TEST(SimulatedMediationSdk, RewardedOutcomes) {
  struct Case {
    const char* name;
    bool watchedToEnd;
    int closeEarlyWatched;  // -1: nobody closes it; 0/1: the card closes it after 1 s
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {"watched to the end", true, -1, {"reward", "hidden rewarded"}},
      {"closed early by configuration", false, -1, {"hidden rewarded"}},
      {"card closed before the end", true, 0, {"hidden rewarded"}},
      {"card closed after the countdown", true, 1, {"reward", "hidden rewarded"}},
  };
  for (const Case& c : cases) {
    MediationSettings s = Quick();
    s.rewarded.watchedToEnd = c.watchedToEnd;
    // A new rig for each case starts the network turn afresh, which is why the expected revenue
    // names AdMob each time.
    MediationRig rig(s);
    rig.InitialiseNow();
    rig.sdk.LoadRewarded("video");
    rig.Run(1.05);
    ASSERT_TRUE(rig.sdk.IsRewardedReady("video")) << c.name;
    rig.events().clear();
    rig.sdk.ShowRewarded("video");
    rig.Run(1);
    // The argument says whether the viewer had watched enough, and it alone decides the reward
    // here: both card cases close at 1 s of 5 with watchedToEnd set.
    if (c.closeEarlyWatched >= 0) rig.sdk.CloseShowing(c.closeEarlyWatched == 1);
    // This goes to 6 s, past the normal end at 5 s. A video closed by the card must not produce a
    // second "hidden" when its original time comes.
    rig.Run(5);
    // Display and revenue come first in every case, so an impression is paid even when the viewer
    // earns no reward.
    std::vector<std::string> expected = {"displayed rewarded", "revenue rewarded AdMob video"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(rig.events(), expected) << c.name;
    EXPECT_TRUE(rig.game.record.allOnMain);
  }
}

TEST(SimulatedMediationSdk, ShowingWhatIsNotReadyOrFailsToDisplayAnswersDisplayFailed) {
  MediationSettings s = Quick();
  // A rate of 1 makes the failure certain, so the result does not depend on the seed.
  s.interstitial.displayFailureRate = 1;
  MediationRig rig(s);
  rig.InitialiseNow();
  rig.sdk.ShowRewarded("video");  // never loaded
  rig.sdk.LoadInterstitial("inter");
  rig.Run(1.05);
  rig.sdk.ShowInterstitial("inter");
  rig.Run(0.1);
  // Neither failure pays: the list has no revenue entry, even for the interstitial that had
  // loaded.
  EXPECT_EQ(rig.events(),
            (std::vector<std::string>{"display failed rewarded", "loaded inter", "display failed inter"}));
  EXPECT_FALSE(rig.sdk.IsInterstitialReady("inter")) << "a failed display spends the ad";
}

TEST(SimulatedMediationSdk, TheMrecLoadsWhenCreatedAndPaysEachTimeItIsShown) {
  MediationRig rig(Quick());
  rig.InitialiseNow();
  // No load call follows; creating the MREC starts its load. It stays hidden until ShowMrec.
  rig.sdk.CreateMrec("mrec", ScreenPosition::BottomLeft);
  rig.Run(1.05);
  EXPECT_FALSE(rig.sdk.MrecVisible("mrec"));
  rig.sdk.ShowMrec("mrec");
  rig.sdk.ShowMrec("mrec");  // already shown: no second impression
  // Starts at a different position, so BottomLeft below can only have come from the call.
  ScreenPosition where = ScreenPosition::Centered;
  EXPECT_TRUE(rig.sdk.MrecVisible("mrec", &where));
  EXPECT_EQ(where, ScreenPosition::BottomLeft);
  rig.sdk.HideMrec("mrec");
  EXPECT_FALSE(rig.sdk.MrecVisible("mrec"));
  // Hiding does not take back the impression. These frames still deliver its revenue event to the
  // main thread.
  rig.Run(0.1);
  EXPECT_EQ(rig.events(), (std::vector<std::string>{"loaded mrec", "revenue mrec AdMob mrec"}));
}

TEST(SimulatedMediationSdk, TheSameSeedReplaysTheSameFillsAndADifferentOneNeedNot) {
  // Gives one character per load, '1' for a fill and '0' for none. Each call builds its own rig,
  // so two runs share nothing but the seed passed in.
  auto run = [](uint64_t seed) {
    MediationSettings s = Quick();
    s.interstitial.fillRate = 0.5;
    MediationRig rig(s, seed);
    rig.InitialiseNow();
    std::string outcome;
    for (int i = 0; i < 40; ++i) {
      rig.sdk.LoadInterstitial("inter");
      rig.Run(1.05);
      outcome += rig.sdk.IsInterstitialReady("inter") ? '1' : '0';
      // A ready ad has to be shown before the next load can draw a new result. Closing it by hand
      // saves running the clock through its 3 s.
      if (rig.sdk.IsInterstitialReady("inter")) {
        rig.sdk.ShowInterstitial("inter");
        rig.sdk.CloseShowing(false);
        rig.Run(0.05);
      }
    }
    return outcome;
  };
  const std::string first = run(11);
  EXPECT_EQ(run(11), first);
  // The string must contain both results, or equal runs would prove nothing about the seed.
  EXPECT_NE(first.find('0'), std::string::npos);
  EXPECT_NE(first.find('1'), std::string::npos);
  EXPECT_NE(run(12), first);
}

}  // namespace
}  // namespace bv
