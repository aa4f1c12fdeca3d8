/*
 * Runs the game flow in a FlowTestScene and checks what completing, failing, reviving, doubling
 * and restarting do to the stored progress, the coin bank and the panels. Coins of the current
 * attempt live in Static::CurrentCoins and reach the stored bank only at certain points, so most
 * tests set a bank, run a frame, set the attempt's coins and then trigger an event. Delays run on
 * world time, which passes only through Frames and Seconds. Each scene resets the statics and has
 * its own in-memory store, so nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/flow/GameManager.h"
#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "tests/game/flow/FlowTestScene.h"

namespace bv {
namespace {

using test::FlowTestScene;

// NextLevel moves the stored current level only when it is at or below the furthest level, and
// moves the furthest level only when the two are equal. Replaying 0 with 2 reached gives current 1
// and leaves 2. Both stop at the asset count, so 3 means every level is finished, while the level
// number goes on counting up to INT_MAX.
TEST(GameManagerTest, NextLevelAdvancesTheStoredProgress) {
  struct Case {
    const char* what;
    int level, current, levelNumber;
    int expectLevel, expectCurrent, expectNumber;
  };
  // Three level assets.
  const Case cases[] = {
      {"furthest level finished", 0, 0, 1, 1, 1, 2},
      {"earlier level replayed", 2, 0, 7, 2, 1, 8},
      {"last level finished stores the count", 2, 2, 3, 3, 3, 4},
      {"after all levels nothing moves but the number", 3, 3, 9, 3, 3, 10},
      {"inconsistent current above level", 1, 2, 4, 1, 2, 5},
      {"number saturates at the top", 0, 0, INT_MAX, 1, 1, INT_MAX},
  };
  for (const Case& c : cases) {
    FlowTestScene scene;
    scene.Build();
    // The progress is written after Build, so NextLevel has to read the store when it is called
    // and not rely on what the scene loaded with.
    Preferences::SetLevel(*scene.world, c.level);
    Preferences::SetCurrentLevel(*scene.world, c.current);
    Preferences::SetLevelNumber(*scene.world, c.levelNumber);
    scene.game->NextLevel();
    EXPECT_EQ(Preferences::Level(*scene.world), c.expectLevel) << c.what;
    EXPECT_EQ(Preferences::CurrentLevel(*scene.world), c.expectCurrent) << c.what;
    EXPECT_EQ(Preferences::LevelNumber(*scene.world), c.expectNumber) << c.what;
  }
}

TEST(GameManagerTest, CompletionWaitsThenBanksLabelsTheOfferAndOpensThePanel) {
  FlowTestScene scene;
  scene.Build();
  Preferences::SetCoins(*scene.world, 100);
  scene.Frames(1);
  Static::CurrentCoins = 30;
  scene.game->LevelCompleted();
  EXPECT_TRUE(scene.log.Contains("Level Complete"));
  EXPECT_TRUE(scene.log.Contains("CompleteEvent:Brenvolt:Level 1"));  // at once, not after the wait
  EXPECT_FALSE(scene.ui->jumpBtn->object().activeSelf());
  // The two waits bracket the delay: after 2.4 seconds nothing is banked and the player is still
  // active, and by 2.6 seconds the bank holds 100 + 30 = 130 and the panels have switched.
  scene.Seconds(2.4);
  EXPECT_EQ(Preferences::Coins(*scene.world), 100);
  EXPECT_TRUE(scene.player->object().activeSelf());
  scene.Seconds(0.2);
  EXPECT_EQ(Preferences::Coins(*scene.world), 130);
  EXPECT_FALSE(scene.player->object().activeSelf());
  EXPECT_TRUE(scene.ui->levelCompletePanel->activeSelf());
  EXPECT_FALSE(scene.uiPanelObject->activeSelf());
  EXPECT_EQ(scene.doubleLabel->text, "+30");
  EXPECT_EQ(scene.coinText->text, "130");
}

TEST(GameManagerTest, CompletionWithoutCoinsKeepsTheBankAndOffersPlusZero) {
  FlowTestScene scene;
  scene.Build();
  Preferences::SetCoins(*scene.world, 55);
  scene.Frames(1);
  // CurrentCoins is still 0 from the reset in the scene's constructor, so the bank stays at 55,
  // yet the label is filled in all the same.
  scene.game->LevelCompleted();
  scene.Seconds(2.6);
  EXPECT_EQ(Preferences::Coins(*scene.world), 55);
  EXPECT_EQ(scene.doubleLabel->text, "+0");
}

TEST(GameManagerTest, DyingRevivingAndFailingBanksTheAttemptOnce) {
  FlowTestScene scene;
  scene.Build();
  Preferences::SetCoins(*scene.world, 5);
  scene.Frames(1);
  Static::CurrentCoins = 20;
  scene.player->Dead();
  scene.Seconds(2.1);
  scene.ui->RevivePanelState(true);
  scene.ui->RevivePressed();
  EXPECT_FALSE(scene.ui->revivePanel->activeSelf());
  EXPECT_TRUE(scene.uiPanelObject->activeSelf());
  EXPECT_FALSE(scene.player->isDead);
  EXPECT_EQ(Preferences::Coins(*scene.world), 5);  // a revive banks nothing
  // The attempt's coins survive the revive: 20 + 10 = 30, banked once on top of 5 makes 35.
  // Banking at the first death as well would give more.
  Static::CurrentCoins += 10;
  scene.player->Dead();
  scene.Seconds(2.1);
  scene.ui->RevivePanelState(true);
  scene.revive->TimeUp();
  EXPECT_EQ(Preferences::Coins(*scene.world), 35);
  EXPECT_TRUE(scene.ui->levelFailedPanel->activeSelf());
  EXPECT_FALSE(scene.ui->revivePanel->activeSelf());
  // Two deaths but one failure: the event belongs to the end of the attempt, not to each death.
  EXPECT_EQ(scene.Count("FailedEvent:Brenvolt:Level 1"), 1);
  // A further second shows that no delayed step banks the coins again.
  scene.Seconds(1);
  EXPECT_EQ(Preferences::Coins(*scene.world), 35);
}

TEST(GameManagerTest, DoubleCoinsBanksTheRunAgainHidesTheOfferAndRecordsTheReward) {
  FlowTestScene scene;
  scene.Build();
  Preferences::SetCoins(*scene.world, 100);
  scene.Frames(1);
  Static::CurrentCoins = 40;
  scene.game->LevelCompleted();
  scene.Seconds(2.6);
  ASSERT_EQ(Preferences::Coins(*scene.world), 140);
  // The reward adds the run's 40 once more, 140 + 40 = 180. CoinsAtStart takes the bank as it
  // stood before the reward, 140.
  scene.game->GiveDoubleCoinsReward();
  EXPECT_EQ(Preferences::Coins(*scene.world), 180);
  EXPECT_EQ(Static::CoinsAtStart, 140);
  EXPECT_FALSE(scene.ui->doubleRewardBtn->object().activeSelf());
  // This has to stop the test when the value is missing, since the next line dereferences it.
  ASSERT_TRUE(Static::RewardedParams.has_value());
  EXPECT_EQ(*Static::RewardedParams, (std::map<std::string, std::string>{{"DoubleCoins", "DoubleCoins"}}));
  scene.Seconds(8);  // both counts have run out
  EXPECT_EQ(scene.coinText->text, "180");
}

TEST(GameManagerTest, RestartFromPauseBanksNothingAndFlagsTheReplay) {
  FlowTestScene scene;
  scene.Build();
  Preferences::SetCoins(*scene.world, 10);
  scene.Frames(1);
  Static::CurrentCoins = 50;
  scene.ui->PausePressed();
  EXPECT_EQ(scene.world->time().timeScale(), 0);
  EXPECT_FALSE(scene.player->object().activeSelf());
  scene.ui->RestartPressed();
  // The flag is static, so it outlives this world and can tell the next scene's LevelLoader to
  // replay the same level.
  EXPECT_TRUE(Static::isRestartLevel);
  EXPECT_EQ(scene.world->time().timeScale(), 0);  // the next scene's loader resets it
  EXPECT_EQ(Preferences::Coins(*scene.world), 10);
}

TEST(GameManagerTest, BankingSaturatesInsteadOfWrapping) {
  FlowTestScene scene;
  scene.Build();
  // Only 5 coins fit below INT_MAX, so adding 30 must clamp; plain int addition would overflow,
  // which is undefined in C++. The reward then adds to a bank that is already full.
  Preferences::SetCoins(*scene.world, INT_MAX - 5);
  scene.Frames(1);
  Static::CurrentCoins = 30;
  // No wait follows, because a failure banks at once, unlike a completion.
  scene.game->LevelFailed();
  EXPECT_EQ(Preferences::Coins(*scene.world), INT_MAX);
  scene.game->GiveDoubleCoinsReward();
  EXPECT_EQ(Preferences::Coins(*scene.world), INT_MAX);
}

TEST(GameManagerTest, StopInputForInstantReleasesDirectionAndJump) {
  FlowTestScene scene;
  scene.Build();
  scene.Frames(1);  // the movement finds its input
  scene.input->OnRightPressed();
  scene.input->OnJumpDown();
  scene.game->StopInputForInstant();
  EXPECT_EQ(scene.input->horizontal, 0);
  EXPECT_FALSE(scene.input->jumpHeld);
  EXPECT_FALSE(scene.input->jumpPressed);
}

TEST(GameManagerTest, SecondControllerRemovesItselfAndTheFirstStays) {
  FlowTestScene scene;
  scene.Build();
  // A Ref turns false when its object is destroyed, so it can be tested afterwards where a raw
  // pointer would dangle. Outside a batch the component wakes inside AddComponent, so the copy may
  // be gone when that call returns, and its result is not kept.
  Ref<SceneObject> copy = scene.world->CreateObject("Copy");
  copy->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::instance.get(), scene.game);
  EXPECT_FALSE(copy);  // gone at once
}

}  // namespace
}  // namespace bv
