/*
 * Drives the game's panels and counters through a complete flow scene: the coin counter after a
 * level, pause and home, the revive countdown, and the offer of an outfit. Each test builds a
 * FlowTestScene, usually runs one frame so that level start has happened, presses the same methods
 * the buttons use, and then reads panels, texts and stored preferences. Static values such as
 * CoinsAtStart and CurrentCoins live outside the scene, so a test sets or checks them itself.
 */
#include <gtest/gtest.h>

#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "tests/game/flow/FlowTestScene.h"

namespace bv {
namespace {

using test::FlowTestScene;

// The bank grows from 100 to 140. The total shows at once, after about 3 s the text drops back to
// 100, and then it climbs to 140.
TEST(UIManagerTest, CoinCounterWaitsInRealTimeAndCountsInGameTime) {
  FlowTestScene scene;
  scene.Build();
  Preferences::SetCoins(*scene.world, 100);
  // This frame must run before the bank is raised: it records 100 as CoinsAtStart, the number the
  // count later begins from.
  scene.Frames(1);  // the bank at level start
  ASSERT_EQ(Static::CoinsAtStart, 100);
  Preferences::SetCoins(*scene.world, 140);
  scene.world->time().setTimeScale(0);
  scene.ui->LevelCompletePanelState(true);
  EXPECT_EQ(scene.coinText->text, "140");  // the new total at once
  scene.Seconds(2.9);
  EXPECT_FALSE(scene.ui->updatingCoins);
  scene.Seconds(0.2);
  EXPECT_TRUE(scene.ui->updatingCoins);  // the wait ran although game time stands still
  EXPECT_EQ(scene.coinText->text, "100");
  scene.Seconds(3);
  EXPECT_EQ(scene.coinText->text, "100");  // the count itself does not move while paused
  scene.world->time().setTimeScale(1);
  scene.Seconds(2);
  // Two of the roughly four seconds have passed, so about half of the 40 new coins are counted:
  // 100 + 20 = 120, with 2 either way for frame steps.
  const int halfway = std::stoi(scene.coinText->text);
  EXPECT_GE(halfway, 118);
  EXPECT_LE(halfway, 122);
  scene.Seconds(2.1);
  EXPECT_EQ(scene.coinText->text, "140");
  EXPECT_FALSE(scene.ui->updatingCoins);
}

// With no growth there is nothing to count up, so the routine must finish at once and leave the
// bank itself in the text, even when that is 60 and lies below the start of 100.
TEST(UIManagerTest, CountEndsInItsFirstFrameWhenTheBankDidNotGrow) {
  struct Case {
    const char* what;
    int bank;
  };
  for (const Case c : {Case{"unchanged bank", 100}, Case{"bank below the start", 60}}) {
    FlowTestScene scene;
    scene.Build();
    Preferences::SetCoins(*scene.world, 100);
    scene.Frames(1);
    Preferences::SetCoins(*scene.world, c.bank);
    // Runs the count routine directly, without opening the level complete panel.
    scene.game->StartRoutine(scene.ui->CoinUpdates(0, 2));
    scene.Frames(2);
    EXPECT_FALSE(scene.ui->updatingCoins) << c.what;
    EXPECT_EQ(scene.coinText->text, std::to_string(c.bank)) << c.what;
  }
}

TEST(UIManagerTest, LevelTextShowsTheBareNumber) {
  FlowTestScene scene;
  scene.Build();
  scene.ui->LevelText(12);
  EXPECT_EQ(scene.levelText->text, "12");
}

TEST(UIManagerTest, PanelsFollowPauseResumeAndHomeResetsTime) {
  FlowTestScene scene;
  scene.Build();
  scene.Frames(1);
  scene.ui->PausePressed();
  EXPECT_TRUE(scene.ui->pausePanel->activeSelf());
  EXPECT_TRUE(scene.ui->cameraCanvas->activeSelf());
  // The in-game panel gives way to the pause panel and comes back on resume.
  EXPECT_FALSE(scene.uiPanelObject->activeSelf());
  scene.ui->ResumePressed();
  EXPECT_EQ(scene.world->time().timeScale(), 1);
  EXPECT_FALSE(scene.ui->pausePanel->activeSelf());
  EXPECT_TRUE(scene.uiPanelObject->activeSelf());
  EXPECT_TRUE(scene.player->object().activeSelf());
  // Paused a second time so that Home has a stopped clock to put right.
  scene.ui->PausePressed();
  scene.ui->HomePressed();
  EXPECT_EQ(scene.world->time().timeScale(), 1);
}

TEST(UIManagerTest, TakingTheReviveFreezesTheCountdownThenRewindsItForTheNextDeath) {
  FlowTestScene scene;
  scene.Build();
  auto* animator = scene.revive->object().AddComponent<Animator>();
  scene.Frames(1);
  scene.ui->RevivePanelState(true);
  scene.revive->StopAnimator();
  EXPECT_FALSE(animator->enabled());
  // ReviveReset undoes StopAnimator; without it the countdown would stay frozen at the next death.
  scene.revive->ReviveReset();
  EXPECT_TRUE(animator->enabled());
  // The whole revive: frozen, then the panel closes, which rewinds and re-enables it.
  scene.ui->RevivePanelState(true);
  scene.ui->RevivePressed();
  EXPECT_TRUE(animator->enabled());
  EXPECT_FLOAT_EQ(animator->playbackTime(), 0);
  EXPECT_FALSE(scene.ui->revivePanel->activeSelf());
  EXPECT_FALSE(scene.ui->cameraCanvas->activeSelf());
}

// Time running out ends the level: the 10 coins of this run join the 7 in the bank, giving 17, and
// the failed event is sent a single time.
TEST(UIManagerTest, TimeUpFailsTheLevelOnceAndHidesThePanel) {
  FlowTestScene scene;
  scene.Build();
  auto* animator = scene.revive->object().AddComponent<Animator>();
  Preferences::SetCoins(*scene.world, 7);
  scene.Frames(1);
  Static::CurrentCoins = 10;
  scene.ui->RevivePanelState(true);
  scene.revive->TimeUp();
  EXPECT_FALSE(animator->enabled());  // no later frame can call TimeUp again
  EXPECT_FALSE(scene.ui->revivePanel->activeSelf());
  EXPECT_TRUE(scene.ui->levelFailedPanel->activeSelf());
  EXPECT_EQ(Preferences::Coins(*scene.world), 17);
  EXPECT_EQ(scene.Count("FailedEvent:Brenvolt:Level 1"), 1);
}

TEST(UIManagerTest, TimeUpWithoutAGameManagerOnlyHidesThePanel) {
  FlowTestScene scene;
  scene.Build();
  // Destroyed at once and not at the end of a frame, so TimeUp already finds no manager.
  scene.world->DestroyImmediate(&scene.game->object());
  scene.ui->RevivePanelState(true);
  scene.revive->TimeUp();
  EXPECT_FALSE(scene.ui->revivePanel->activeSelf());
  EXPECT_FALSE(scene.ui->levelFailedPanel->activeSelf());
}

// Accepting the offer of outfit 4 has to unlock it, select it, close the panel and hide the pickup
// that made the offer.
TEST(UIManagerTest, OutfitOfferGrantsStoresAndHidesThePickup) {
  FlowTestScene scene;
  scene.Build();
  SceneObject* pickup = scene.world->CreateObject("SkinPickup");
  auto* pickupPart = pickup->AddComponent<RevivePanel>();  // any component stands in for the pickup
  scene.ui->GetSkinPanel(true, 4, pickupPart);
  EXPECT_TRUE(scene.ui->getSkinPanel->activeSelf());
  scene.ui->GetSkinReward();
  EXPECT_EQ(Preferences::GetCharacterUnlockStatus(*scene.world, 4), 1);
  EXPECT_EQ(Preferences::CharacterSelected(*scene.world), 4);
  EXPECT_FALSE(scene.ui->getSkinPanel->activeSelf());
  EXPECT_FALSE(pickup->activeSelf());
  // An assertion, because the next line dereferences the optional.
  ASSERT_TRUE(Static::RewardedParams.has_value());
  EXPECT_EQ(*Static::RewardedParams, (std::map<std::string, std::string>{{"GameplaySkin", "GameplaySkin"}}));
}

}  // namespace
}  // namespace bv
