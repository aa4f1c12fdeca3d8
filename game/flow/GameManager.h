#pragma once
// The controller of one level attempt in the Game scene: starts it, ends it (completed or failed),
// resumes it after a revive, banks the run's coins, advances the stored progress and switches
// scenes. Every end of an attempt goes through here.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"

namespace bv {

class CameraController;
class LevelLoader;
class LevelManager;
class PlayerMovement;
class UIManager;

class GameManager : public Component {
  BV_COMPONENT(GameManager)

 public:
  static constexpr std::string_view kGameScene = "Game";
  static constexpr std::string_view kHomeScene = "Home";
  static constexpr std::string_view kGameMode = "Brenvolt";
  static constexpr float kCompletionDelay = 2.5f;

  inline static Ref<GameManager> instance;

  Ref<UIManager> uiManager;
  Ref<PlayerMovement> playerMovement;
  Ref<CameraController> cameraController;
  Ref<LevelLoader> levelLoader;
  Ref<LevelManager> levelManager;  // set by LevelLoader once the level is in place
  // The level's free-skin pickup (a PlayerSkinReward), registered by the pickup when it starts.
  // Held as a plain component: only its object is switched on and off.
  Ref<Component> playerSkinReward;

  void Awake() override;
  void Start() override;

  void LevelCompleted();
  void LevelFailed();
  void ReviveCalled();
  void NextLevel();
  void LoadCurrentScene();
  void LoadMenuScene();
  void ShowInterstitial();
  void GiveDoubleCoinsReward();
  void StopInputForInstant();
  void PlayerSkinRewardState(bool state);
  void CameraFollowPlayer(bool state);
  PlayerMovement* GetPlayer() const { return playerMovement.get(); }

 private:
  Routine Completion();
  void DeactivatePlayerAndLevel();
  void BankRunCoins();
  int LoadedLevelNumber() const;
};

}  // namespace bv
