/*
 * Plays an interstitial and rewarded ads through the mediation SDK and checks the card that covers
 * the game, what it does to time and sound, and what the listener is told. Ready has to run before
 * Show, because it fetches the SDK pointer, sets the listener and loads the ad. After that the
 * tests steer the card only through simulated time and its close button.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/SimulatedMediationSdk.h"
#include "platform/sdk/SimulatedSdks.h"
#include "platform/sdk/card/AdCardSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

// The counts are never reset, so a test that shows several ads has to compare with an earlier
// reading.
struct Rewards final : MediationListener {
  std::atomic<int> rewards{0};
  std::atomic<int> hidden{0};
  void OnRewardReceived(const std::string&) override { ++rewards; }
  void OnAdHidden(AdFormat, const std::string&) override { ++hidden; }
};

// The shipped runtime, a scene, and the simulated mediation SDK with a ready ad of the format.
class AdCardTest : public test::RuntimeFixture {
 protected:
  // The listener is set before Initialise so that it is in place for whatever the SDK reports. The
  // two waits let initialisation and then the load finish in simulated time.
  void Ready(AdFormat format) {
    LoadScene("Arena");
    mediation = world().Service<MediationSdk>();
    mediation->SetListener(&listener);
    mediation->Initialise();
    Seconds(1);
    if (format == AdFormat::Rewarded)
      mediation->LoadRewarded("video");
    else
      mediation->LoadInterstitial("inter");
    Seconds(2);
  }
  void Show(AdFormat format) {
    if (format == AdFormat::Rewarded)
      mediation->ShowRewarded("video");
    else
      mediation->ShowInterstitial("inter");
    Frames(1);
  }
  AdCardSystem& cards() { return *world().Service<AdCardSystem>(); }
  // Press and release fall in different frames, so the button is seen held before it is let go;
  // the card is expected gone two frames later.
  void PressClose() {
    runtime->input().FeedScreenButton("AdCardClose", true);
    Frames(1);
    runtime->input().FeedScreenButton("AdCardClose", false);
    Frames(2);
  }

  MediationSdk* mediation = nullptr;
  Rewards listener;
};

TEST_F(AdCardTest, AnInterstitialShowsTheMarkedCardPausingTheGameUntilItsCloseButtonIsPressed) {
  Ready(AdFormat::Interstitial);
  // The cast is unchecked and holds only while the runtime's MediationSdk service is the simulated
  // one.
  ASSERT_TRUE(static_cast<SimulatedMediationSdk*>(mediation)->IsInterstitialReady("inter"));
  // Neither 0.5 nor the later 0.75 is 1, so a card that simply reset the scale to 1 on closing
  // would fail.
  world().time().setTimeScale(0.5f);
  Show(AdFormat::Interstitial);
  ASSERT_TRUE(cards().cardUp());
  EXPECT_EQ(world().time().timeScale(), 0);
  EXPECT_TRUE(runtime->audio().paused());
  SceneObject* network = world().FindObject("Network");
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->GetComponent<Text>()->text, "AdMob");
  ASSERT_NE(world().FindObject("Marking"), nullptr);
  EXPECT_EQ(world().FindObject("Marking")->GetComponent<Text>()->text, "TEST AD");
  Seconds(1);
  EXPECT_TRUE(cards().cardUp());
  // A scene that starts under the card (the restart button's ad) sets its own time scale: held at
  // 0 while the card is up, it is the one that comes back.
  world().time().setTimeScale(0.75f);
  Frames(1);
  EXPECT_EQ(world().time().timeScale(), 0);
  PressClose();
  EXPECT_FALSE(cards().cardUp());
  EXPECT_EQ(world().time().timeScale(), 0.75f) << "the game's own time scale comes back";
  EXPECT_FALSE(runtime->audio().paused());
  EXPECT_EQ(listener.hidden, 1);
}

TEST_F(AdCardTest, ARewardedCardPaysOnlyWhenClosedAfterItsCountdownOrLeftToRunOut) {
  struct Case {
    const char* name;
    double closeAfter;  // < 0: nobody presses close
    int rewards;
  };
  // The shipped rewarded video lasts 5 s.
  for (const Case& c : {Case{"closed early", 1.0, 0}, Case{"left to run out", -1, 1}}) {
    SCOPED_TRACE(c.name);
    Ready(AdFormat::Rewarded);
    // Both cases share one listener, so each counts only the rewards added since this point.
    const int before = listener.rewards;
    Show(AdFormat::Rewarded);
    ASSERT_TRUE(cards().cardUp());
    Seconds(0.5);
    // About 4.5 of the 5 seconds are left here, so the text shows the remaining time rounded up.
    EXPECT_EQ(world().FindObject("Countdown")->GetComponent<Text>()->text, "Reward in 5");
    if (c.closeAfter >= 0) {
      Seconds(c.closeAfter);
      PressClose();
    } else {
      // With the 0.5 s above this makes 5.2 s, just past the video's 5 s; the early close comes at
      // about 1.5 s.
      Seconds(4.7);
    }
    EXPECT_FALSE(cards().cardUp());
    EXPECT_EQ(listener.rewards - before, c.rewards);
    EXPECT_EQ(world().time().timeScale(), 1);
  }
}

}  // namespace
}  // namespace bv
