#pragma once
// The Game scene's interface controller: switches the in-level, pause, revive, level-complete,
// level-failed and outfit panels, turns button presses into GameManager calls, shows the level
// number, and on the level-complete panel counts the coin bank up from its value at level start.
// The pause key ("Pause": Escape, P, the pad's Start) opens the pause panel during play and closes
// it again; the window going to the background opens it too (without the click and the ad).
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"
#include "platform/device/AppLifecycle.h"

namespace bv {

class Button;
class GameManager;
class RevivePanel;
class Text;

class UIManager : public Component, public AppLifecycleListener {
  BV_COMPONENT(UIManager)

 public:
  static constexpr float kCountRate = 0.25f;  // of the full count per second of game time

  inline static Ref<UIManager> instance;

  Ref<GameManager> gameManager;
  Ref<RevivePanel> revivePanelScript;
  Ref<SceneObject> cameraCanvas;
  Ref<SceneObject> overlayCanvas;
  Ref<SceneObject> uiPanel;
  Ref<SceneObject> levelCompletePanel;
  Ref<SceneObject> levelFailedPanel;
  Ref<SceneObject> revivePanel;
  Ref<SceneObject> pausePanel;
  Ref<SceneObject> shopPanel;
  Ref<SceneObject> getSkinPanel;
  Ref<Button> restartBtn;
  Ref<Button> jumpBtn;
  Ref<Button> rightBtn;
  Ref<Button> leftBtn;
  Ref<Button> doubleRewardBtn;
  Ref<Text> coinText;
  Ref<Text> runCoinsText;  // the level-complete panel's "collected / the level's total"
  Ref<Text> levelNumberText;
  bool updatingCoins = false;
  float rateOfUpdate = 0;
  int characterIndex = 0;
  // The outfit pickup (a PlayerSkinReward) that opened the get-skin panel; only its object is used.
  Ref<Component> skinReward;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Panel switches.
  void UIPanelState(bool state);
  void ShopPanelState(bool state);
  void LevelCompletePanelState(bool state);
  void LevelFailPanelState(bool state);
  void PausePanelState(bool state);
  void RevivePanelState(bool state);
  void GameplayButtonsOff();
  void GameplayButtonsOn();
  void ShowBigBanner();
  void HideBigBanner();

  // Displays.
  void UpdateCoins(int coins);
  void LevelText(int levelNumber);
  // Waits in real time, counts in scaled time (Update), so a paused game holds the count.
  Routine CoinUpdates(float initialDelay, float soundDelay);

  // Button handlers.
  void PausePressed();
  void ResumePressed();
  void RestartPressed();
  void HomePressed();
  void NextPressed();
  void RevivePressed();
  // The HUD's outfit button: opens the shop (which closes itself) and stops the character.
  void ShopPressed();

  // Outfit offer from an in-level pickup.
  void GetSkinPanel(bool state, int chIndex, Component* playerSkinReward);
  void GetSkinReward();
  // "No thanks": closes the offer without the outfit; the pickup stays where it is.
  void CloseSkinPanel();

 private:
  void Click();
  void ShowRunCoins();
  void SetPlayerActive(bool active);
  void SetGameplayButtons(bool active);
  // In play: the HUD up and no panel over it.
  bool Playing() const;
  AppLifecycle* lifecycle_ = nullptr;
};

}  // namespace bv
