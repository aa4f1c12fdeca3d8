/*
 * Runs the end of a level attempt and what follows it: result panels, coins, stored progress and
 * scene changes. Completion and failure share the same steps, hiding the level, calling for an ad
 * and banking coins, but completion waits first in a routine. The run's coins live in
 * Static::CurrentCoins, which Start clears and banking reads without clearing. NextLevel moves the
 * stored progress on and then reloads the scene, so the LevelLoader of the new scene finds the new
 * values.
 */
#include "game/flow/GameManager.h"

#include <map>
#include <string>

#include "game/ads/AdCaller.h"
#include "game/audio/GameAudioManager.h"
#include "game/camera/CameraController.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/UIManager.h"
#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Log.h"
#include "platform/store/Saturating.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bv {

BV_DEFINE_COMPONENT(GameManager)

void GameManager::Describe(TypeBuilder<GameManager>& t) {
  t.Field("uiManager", &GameManager::uiManager);
  t.Field("playerMovement", &GameManager::playerMovement);
  t.Field("cameraController", &GameManager::cameraController);
  t.Field("levelLoader", &GameManager::levelLoader);
  t.Operation("LevelCompleted", &GameManager::LevelCompleted);
  t.Operation("LevelFailed", &GameManager::LevelFailed);
  t.Operation("ReviveCalled", &GameManager::ReviveCalled);
  t.Operation("NextLevel", &GameManager::NextLevel);
  t.Operation("LoadCurrentScene", &GameManager::LoadCurrentScene);
  t.Operation("LoadMenuScene", &GameManager::LoadMenuScene);
  t.Operation("ShowInterstitial", &GameManager::ShowInterstitial);
  t.Operation("GiveDoubleCoinsReward", &GameManager::GiveDoubleCoinsReward);
  t.Operation("StopInputForInstant", &GameManager::StopInputForInstant);
}

void GameManager::Awake() { ClaimInstanceSlot(instance, *this, SecondCopy::DestroyObjectNow); }

void GameManager::Start() {
  world().time().setTargetFrameRate(60);
  if (GameAudioManager::instance) GameAudioManager::instance->PlayGameBGM();
  // Static, so it outlives the scene: without the reset the next attempt would bank the previous
  // run's coins again.
  Static::CurrentCoins = 0;
}

// Levels are indexed from 0 and reported from 1: index 4 is level 5. Without a loader the number
// is 0, which no valid index gives.
int GameManager::LoadedLevelNumber() const { return levelLoader ? SaturatingAdd(levelLoader->levelToLoad, 1) : 0; }

// Each call adds the run's coins once more, since CurrentCoins is kept. With 100 stored and 30
// picked up, the end of the level gives 130 and the double reward's second call 160.
void GameManager::BankRunCoins() {
  Preferences::SetCoins(world(), SaturatingAdd(Preferences::Coins(world()), Static::CurrentCoins));
}

// The world is held still before the objects are switched off; the other way round, they would
// already be inactive when the frame is held.
void GameManager::DeactivatePlayerAndLevel() {
  // The result panel shows the level's last frame behind its veil.
  if (auto* ui = world().Service<UiSystem>()) ui->HoldWorldStill();
  if (playerMovement) playerMovement->object().SetActive(false);
  if (levelLoader && levelLoader->level) levelLoader->level->SetActive(false);
}

// The player and the level stay active during the completion delay; the analytics event does not
// wait for it and goes out in this call.
void GameManager::LevelCompleted() {
  log().Info("Level Complete");
  if (uiManager) uiManager->GameplayButtonsOff();
  if (playerMovement) playerMovement->WinState();
  if (auto* ui = world().Service<UiSystem>()) ui->CaptureWorld(true);
  StartRoutine(Completion());
  Static::GA_LevelCompleteEvent(kGameMode, LoadedLevelNumber(), world());
}

Routine GameManager::Completion() {
  co_await WaitSeconds(kCompletionDelay);
  DeactivatePlayerAndLevel();
  ShowInterstitial();
  // Banked before the panel opens, so the stored total already includes this run when the panel is
  // switched on.
  BankRunCoins();
  if (uiManager) {
    uiManager->LevelCompletePanelState(true);
    if (uiManager->doubleRewardBtn)
      if (Text* label = uiManager->doubleRewardBtn->object().GetComponentInChildren<Text>(true))
        label->text = "+" + std::to_string(Static::CurrentCoins);
  }
  if (GameAudioManager::instance) GameAudioManager::instance->PlayWin();
}

void GameManager::LevelFailed() {
  DeactivatePlayerAndLevel();
  ShowInterstitial();
  BankRunCoins();  // coins picked up are kept even when the level is lost
  if (uiManager) uiManager->LevelFailPanelState(true);
  if (GameAudioManager::instance) GameAudioManager::instance->PlayLose();
  Static::GA_LevelFailedEvent(kGameMode, LoadedLevelNumber(), world());
}

void GameManager::ReviveCalled() {
  if (uiManager) {
    uiManager->GameplayButtonsOn();
    uiManager->RevivePanelState(false);
    uiManager->UIPanelState(true);
  }
  if (levelManager) levelManager->RespawnAtLastCheckPoint();
  if (playerMovement) playerMovement->Revive();
}

// `level` is the furthest index unlocked, `current` the one in play. Replaying 2 with 5 unlocked
// moves current to 3 and leaves level at 5. Finishing 5 of 10 levels while it is the furthest sets
// both to 6; finishing index 9 sets both to 10, and from 10 neither moves.
void GameManager::NextLevel() {
  const int level = Preferences::Level(world());
  const int current = Preferences::CurrentLevel(world());
  const int count = levelLoader ? levelLoader->levelCount : 0;
  // Counts up on each call, whichever branch follows, so it can run past the number of levels.
  Preferences::SetLevelNumber(world(), SaturatingAdd(Preferences::LevelNumber(world()), 1));
  if (current < level) {
    Preferences::SetCurrentLevel(world(), current + 1);
  } else if (current == level && level <= count - 1) {
    // Finishing the last level stores the level count in both: later scenes then draw at random.
    Preferences::SetLevel(world(), level + 1);
    Preferences::SetCurrentLevel(world(), level + 1);
  }
  LoadCurrentScene();
}

// Loading the scene's own build index starts it afresh, and the LevelLoader then chooses the level
// again.
void GameManager::LoadCurrentScene() { world().LoadScene(world().sceneBuildIndex()); }

void GameManager::LoadMenuScene() { world().LoadScene(kHomeScene); }

void GameManager::ShowInterstitial() {
  if (AdCaller* pacer = AdCaller::_inst.get()) pacer->callads();
}

void GameManager::GiveDoubleCoinsReward() {
  // Hidden first, so the button cannot be pressed for a second payment.
  if (uiManager && uiManager->doubleRewardBtn) uiManager->doubleRewardBtn->object().SetActive(false);
  // Taken before the second banking, so it holds the total without the doubled coins. It must stay
  // ahead of BankRunCoins.
  Static::CoinsAtStart = Preferences::Coins(world());
  if (uiManager) StartRoutine(uiManager->CoinUpdates(1, 2));
  BankRunCoins();
  Static::RewardedParams = std::map<std::string, std::string>{{"DoubleCoins", "DoubleCoins"}};
  Static::GA_RewardedEvent("DoubleCoins");
}

void GameManager::StopInputForInstant() {
  if (!playerMovement) return;
  if (PlayerInput* input = playerMovement->GetPlayerInput()) {
    input->NoDirection();
    input->OnJumpUp();
  }
}

void GameManager::PlayerSkinRewardState(bool state) {
  if (playerSkinReward) playerSkinReward->object().SetActive(state);
}

void GameManager::CameraFollowPlayer(bool state) {
  if (cameraController) cameraController->isFollow = state;
}

}  // namespace bv
