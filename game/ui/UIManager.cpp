/*
 * Turns button presses, the pause key and the app's pause events into panel switches, clock
 * changes and GameManager calls. Pausing hides the HUD, switches the player off and sets the time
 * scale to 0, and ResumePressed undoes all three. Start records the bank in Static::CoinsAtStart;
 * opening the level-complete panel starts CoinUpdates, which after its first wait sets
 * updatingCoins and so lets Update count from that value to the bank. Start also subscribes to the
 * app lifecycle, and OnDestroy must unsubscribe before the object goes.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/BigBanner.h"
#include "game/audio/GameAudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/level/Coin.h"
#include "game/player/PlayerMovement.h"
#include "game/skins/ChangeSelectionChr.h"
#include "game/ui/RevivePanel.h"
#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"

namespace bv {

BV_DEFINE_COMPONENT(UIManager)

void UIManager::Describe(TypeBuilder<UIManager>& t) {
  t.Field("gameManager", &UIManager::gameManager);
  t.Field("revivePanelScript", &UIManager::revivePanelScript);
  t.Field("cameraCanvas", &UIManager::cameraCanvas);
  t.Field("overlayCanvas", &UIManager::overlayCanvas);
  t.Field("uiPanel", &UIManager::uiPanel);
  t.Field("levelCompletePanel", &UIManager::levelCompletePanel);
  t.Field("levelFailedPanel", &UIManager::levelFailedPanel);
  t.Field("revivePanel", &UIManager::revivePanel);
  t.Field("pausePanel", &UIManager::pausePanel);
  t.Field("shopPanel", &UIManager::shopPanel);
  t.Field("getSkinPanel", &UIManager::getSkinPanel);
  t.Field("restartBtn", &UIManager::restartBtn);
  t.Field("jumpBtn", &UIManager::jumpBtn);
  t.Field("rightBtn", &UIManager::rightBtn);
  t.Field("leftBtn", &UIManager::leftBtn);
  t.Field("doubleRewardBtn", &UIManager::doubleRewardBtn);
  t.Field("coinText", &UIManager::coinText);
  t.Field("runCoinsText", &UIManager::runCoinsText);
  t.Field("levelNumberText", &UIManager::levelNumberText);
  t.Operation("GameplayButtonsOff", &UIManager::GameplayButtonsOff);
  t.Operation("GameplayButtonsOn", &UIManager::GameplayButtonsOn);
  t.Operation("ShowBigBanner", &UIManager::ShowBigBanner);
  t.Operation("HideBigBanner", &UIManager::HideBigBanner);
  t.Operation("PausePressed", &UIManager::PausePressed);
  t.Operation("ResumePressed", &UIManager::ResumePressed);
  t.Operation("RestartPressed", &UIManager::RestartPressed);
  t.Operation("HomePressed", &UIManager::HomePressed);
  t.Operation("NextPressed", &UIManager::NextPressed);
  t.Operation("RevivePressed", &UIManager::RevivePressed);
  t.Operation("ShopPressed", &UIManager::ShopPressed);
  t.Operation("GetSkinReward", &UIManager::GetSkinReward);
  t.Operation("CloseSkinPanel", &UIManager::CloseSkinPanel);
}

namespace {
// An unset reference is skipped, so a scene may leave out panels it does not use.
void Show(const Ref<SceneObject>& o, bool state) {
  if (o) o->SetActive(state);
}
}  // namespace

void UIManager::Awake() { ClaimInstanceSlot(instance, *this, SecondCopy::DestroyObjectNow); }

void UIManager::Start() {
  Static::CoinsAtStart = Preferences::Coins(world());
  lifecycle_ = world().Service<AppLifecycle>();
  if (lifecycle_) lifecycle_->AddListener(this);
}

void UIManager::OnDestroy() {
  // The pointer is null when Start never ran or found no service, and then there is nothing to
  // remove.
  if (lifecycle_) lifecycle_->RemoveListener(this);
  lifecycle_ = nullptr;
}

// An unset panel counts as down, so without uiPanel this is never true. The test is
// activeInHierarchy, so a panel left active under an inactive parent does not count as up either.
bool UIManager::Playing() const {
  auto up = [](const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); };
  return up(uiPanel) && !up(pausePanel) && !up(shopPanel) && !up(getSkinPanel) && !up(levelCompletePanel) &&
         !up(levelFailedPanel) && !up(revivePanel);
}

void UIManager::OnApplicationPause(bool paused) {
  // Coming back to the foreground does not resume; that takes ResumePressed. Playing is tested
  // before anything changes, because PausePanelState hides the HUD and would make it false.
  if (!paused || !Playing()) return;
  PausePanelState(true);
  ShowBigBanner();
  SetPlayerActive(false);
  world().time().setTimeScale(0);
}

void UIManager::Update() {
  const Input* input = world().Service<Input>();
  static const int kPause = Input::ButtonId("Pause");  // the same for every Input
  if (input && input->GetButtonDown(kPause)) {
    // Escape is also the back key: when it has just closed the pause panel it must not reopen it.
    const UiFocus* focus = world().Service<UiFocus>();
    const bool taken = focus && focus->cancelTakenThisFrame();
    // One branch at most runs per press, so a press that opens the pause panel cannot also close
    // it in the same frame. With another panel up, such as the shop, neither branch runs.
    if (!taken && Playing())
      PausePressed();
    else if (!taken && pausePanel && pausePanel->activeInHierarchy())
      ResumePressed();
  }
  if (!updatingCoins) return;
  // At 0.25 per second of game time the count takes 4 seconds, whatever the number of coins. With
  // a start of 100 and a bank of 140, one second gives t = 0.25 and shows 110.
  rateOfUpdate += kCountRate * time().deltaTime();
  const double t = std::clamp(static_cast<double>(rateOfUpdate), 0.0, 1.0);
  const int bank = Preferences::Coins(world());
  const double from = Static::CoinsAtStart;
  // Cutting the fraction keeps a rising count below the bank until t reaches 1: from 100 to 140, t
  // = 0.99 gives 139.6 and shows 139.
  int shown = static_cast<int>(std::trunc(from + (static_cast<double>(bank) - from) * t));
  // Ends the count, and also covers a bank that is not above its start value: from 50 down to 30,
  // the first frame already shows at least 30, so the text goes straight to 30.
  if (shown >= bank) {
    shown = bank;
    updatingCoins = false;
  }
  UpdateCoins(shown);
}

void UIManager::UIPanelState(bool state) { Show(uiPanel, state); }
void UIManager::ShopPanelState(bool state) { Show(shopPanel, state); }

void UIManager::LevelCompletePanelState(bool state) {
  Show(cameraCanvas, state);
  Show(levelCompletePanel, state);
  UpdateCoins(Preferences::Coins(world()));
  if (state) {
    Show(uiPanel, false);
    ShowRunCoins();
    // Counting starts 3 real seconds from now and the coin sound plays 2 seconds later, while the
    // 4-second count is still running if the clock runs at normal speed.
    StartRoutine(CoinUpdates(3, 2));
  }
}

void UIManager::ShowRunCoins() {
  if (!runCoinsText) return;
  // Coins picked up are switched off, not destroyed, so the level still holds every one.
  int total = 0;
  // With no game manager, loader or level the total stays 0 and the text still appears, as in "12
  // / 0".
  if (gameManager && gameManager->levelLoader)
    if (SceneObject* level = gameManager->levelLoader->level.get()) {
      std::vector<Coin*> coins;
      level->GetComponentsInChildren<Coin>(coins, true);
      total = static_cast<int>(coins.size()) * Coin::kValue;
    }
  runCoinsText->text = std::to_string(Static::CurrentCoins) + " / " + std::to_string(total);
}

void UIManager::LevelFailPanelState(bool state) {
  Show(cameraCanvas, state);
  Show(levelFailedPanel, state);
  if (state) Show(uiPanel, false);
}

// Closing does not bring the HUD back, here or in the other panel switches that hide it; the
// caller has to show uiPanel, as ResumePressed does.
void UIManager::PausePanelState(bool state) {
  Show(cameraCanvas, state);
  Show(pausePanel, state);
  if (state) Show(uiPanel, false);
}

void UIManager::RevivePanelState(bool state) {
  Show(cameraCanvas, state);
  Show(revivePanel, state);
  // The countdown may end the attempt and switch the level off: keep its frames until then.
  if (auto* ui = world().Service<UiSystem>()) ui->CaptureWorld(state);
  if (state) {
    ShowBigBanner();
    Show(uiPanel, false);
  } else {
    HideBigBanner();
    // Rewinds the countdown on every close, whether time ran out or the revive was taken, so the
    // next offer starts in full.
    if (revivePanelScript) revivePanelScript->ReviveReset();
  }
}

void UIManager::SetGameplayButtons(bool active) {
  // The list holds pointers, so the loop copies no Ref. It switches the buttons' whole objects and
  // leaves restartBtn alone.
  for (const Ref<Button>* b : {&jumpBtn, &rightBtn, &leftBtn})
    if (*b) (*b)->object().SetActive(active);
}
void UIManager::GameplayButtonsOff() { SetGameplayButtons(false); }
void UIManager::GameplayButtonsOn() { SetGameplayButtons(true); }

void UIManager::ShowBigBanner() {
  if (BigBanner* banner = BigBanner::instance.get()) banner->bannerBigBannerShow();
}
void UIManager::HideBigBanner() {
  if (BigBanner* banner = BigBanner::instance.get()) banner->bannerBigBannerHide();
}

void UIManager::UpdateCoins(int coins) {
  if (!coinText) return;
  // Unchanged text keeps the rendered raster; no new string either.
  char buffer[16];
  // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
  // terminator.
  const int n = std::snprintf(buffer, sizeof buffer, "%d", coins);
  if (coinText->text != std::string_view(buffer, static_cast<size_t>(n)))
    coinText->text.assign(buffer, static_cast<size_t>(n));
}

void UIManager::LevelText(int levelNumber) {
  if (levelNumberText) levelNumberText->text = std::to_string(levelNumber);
}

Routine UIManager::CoinUpdates(float initialDelay, float soundDelay) {
  // Reset before the first wait, so a count left over from an earlier opening cannot make this one
  // start partway.
  rateOfUpdate = 0;
  co_await WaitRealSeconds(initialDelay);
  updatingCoins = true;
  co_await WaitRealSeconds(soundDelay);
  if (GameAudioManager::instance) GameAudioManager::instance->PlayCoinsDrop();
}

void UIManager::Click() {
  if (GameAudioManager::instance) GameAudioManager::instance->PlayButtonClick();
}

// Switches the player's whole object, not just its movement component.
void UIManager::SetPlayerActive(bool active) {
  if (gameManager && gameManager->playerMovement) gameManager->playerMovement->object().SetActive(active);
}

void UIManager::PausePressed() {
  PausePanelState(true);
  ShowBigBanner();
  Click();
  SetPlayerActive(false);
  world().time().setTimeScale(0);
  if (gameManager) gameManager->ShowInterstitial();
}

void UIManager::ResumePressed() {
  // Game time runs again before the panels change back and the player is switched on.
  world().time().setTimeScale(1);
  PausePanelState(false);
  HideBigBanner();
  Click();
  Show(uiPanel, true);
  SetPlayerActive(true);
}

void UIManager::RestartPressed() {
  if (gameManager) gameManager->ShowInterstitial();
  Click();
  // Set before the scene load is requested, so whatever the load runs can already see that this is
  // a restart.
  Static::isRestartLevel = true;
  if (gameManager) gameManager->LoadCurrentScene();
}

void UIManager::HomePressed() {
  // The button can be pressed while the pause has the clock at 0, so the normal scale is put back
  // before the menu is loaded.
  world().time().setTimeScale(1);
  Click();
  if (gameManager) {
    gameManager->ShowInterstitial();
    gameManager->LoadMenuScene();
  }
}

void UIManager::NextPressed() {
  world().time().setTimeScale(1);
  Click();
  if (gameManager) gameManager->NextLevel();
}

void UIManager::RevivePressed() {
  world().time().setTimeScale(1);
  Click();
  // The countdown is frozen before the revive is handled; left running, its last frame would call
  // TimeUp and fail the level that is being revived.
  if (revivePanelScript) revivePanelScript->StopAnimator();
  if (gameManager) gameManager->ReviveCalled();
}

// The time scale is left alone, so the game clock runs on behind the shop. Playing is false while
// the shop is up, which keeps the pause key from opening the pause panel over it.
void UIManager::ShopPressed() {
  Click();
  if (gameManager) gameManager->StopInputForInstant();
  ShopPanelState(true);
}

// Remembers the outfit and its pickup for GetSkinReward, which takes no arguments. A later call
// overwrites both, so only the latest offer can be granted.
void UIManager::GetSkinPanel(bool state, int chIndex, Component* playerSkinReward) {
  Show(getSkinPanel, state);
  skinReward = playerSkinReward;
  characterIndex = chIndex;
  if (state) ShowBigBanner();
}

void UIManager::GetSkinReward() {
  ChangeSelectionChr* applier =
      gameManager && gameManager->playerMovement ? gameManager->playerMovement->changeSelection.get() : nullptr;
  // An offer of an outfit the catalogue does not hold grants nothing: storing it would leave a
  // selection no figure can wear.
  const PlayerSkins* skins = applier ? applier->_playerSkins.get() : nullptr;
  if (skins && !skins->Contains(characterIndex)) {
    log().Warning("the outfit offer names outfit " + std::to_string(characterIndex) +
                  ", which the catalogue does not hold: nothing is granted");
    Show(getSkinPanel, false);
    HideBigBanner();
    return;
  }
  // Both preferences are stored before ChangeCharacterToSelected, which is given no index and so
  // depends on the stored selection.
  Preferences::SetCharacterUnlockStatus(world(), characterIndex);
  Preferences::SetCharacterSelected(world(), characterIndex);
  if (applier) applier->ChangeCharacterToSelected();
  Show(getSkinPanel, false);
  // The pickup is switched off only once the outfit is granted; the refusal above returns earlier
  // and leaves it in the level.
  if (skinReward) skinReward->object().SetActive(false);
  Static::RewardedParams = std::map<std::string, std::string>{{"GameplaySkin", "GameplaySkin"}};
  HideBigBanner();
}

// The remembered outfit and pickup stay set, but nothing is stored; the next GetSkinPanel call
// replaces them.
void UIManager::CloseSkinPanel() {
  Click();
  Show(getSkinPanel, false);
  HideBigBanner();
}

}  // namespace bv
