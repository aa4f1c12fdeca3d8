#pragma once
// The Home scene's controller: the coin bank and level number, the menu music, and the home
// buttons (play, outfits, shop, settings, level selection), each with a click through the menu
// audio manager. Without a menu audio manager in the scene the music and clicks are skipped, with
// one warning for the scene.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class Button;
class MenuAudioManager;
class Text;

class MenuManager : public Component {
  BV_COMPONENT(MenuManager)

 public:
  inline static Ref<MenuManager> instance;

  Ref<SceneObject> cameraCanvas;
  Ref<SceneObject> overlayCanvas;
  Ref<SceneObject> settingsPanel;
  Ref<SceneObject> shopPanel;
  Ref<Button> startBtn;
  Ref<Text> coinText;
  Ref<Text> levelText;
  Ref<MenuAudioManager> audioManager;
  // The level selection panel, opened by the LEVELS button.
  Ref<SceneObject> levelSelectionPanel;

  void Awake() override;
  void Start() override;

  void UpdateCoinText(int coins);
  // UpdateCoinText with the stored balance, for content to call when a panel over the menu (the
  // shop) has spent coins.
  void ShowStoredCoins();
  void StartPressed();
  void SkinPressed();
  void ShopPressed();
  void SettingsPressed();
  void LevelsPressed();
  void ShowBigbanner();
  void HideBigbanner();

 private:
  void Click();
  bool warnedNoAudio_ = false;
};

}  // namespace bv
