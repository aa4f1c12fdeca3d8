#pragma once
// The outfit shop: one button per outfit of the catalogue in a scrolling list, the display figure
// wearing the previewed outfit, and the buy (coins) and unlock (rewarded) buttons for a locked one.
// Every showing of the panel (OnEnable) makes the buttons the first time, then re-derives their
// looks from the store and previews the stored selection when it is owned; only the first showing
// allocates. Buying or unlocking owns the outfit and makes it the stored selection.
//
// The panel wires its own controls in its prefab (content/prefabs/ui/SkinShopPanel.json), so a
// scene only places it and points its controller's shopPanel field at it. adButton's click calls
// UnlockReward directly; a rewarded-video component put on that button later takes the call over
// as its reward action, with nothing here changing.
//
// Indices outside the catalogue (a stored selection, a previewed index set in content) never
// reach a catalogue lookup: such an outfit is never previewed, bought or unlocked, and the price
// buttons stay hidden. Stored values are never corrected here.
#include <array>
#include <vector>

#include "game/skins/PlayerSkins.h"
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/render/Sprite.h"

namespace bv {

class Button;
class ChangeSelectionChr;
class SkinShopButton;
class Text;

class SkinShopPanel : public Component {
  BV_COMPONENT(SkinShopPanel)

 public:
  static constexpr float kRedressDelay = 0.2f;  // seconds of game time the figure is hidden

  Ref<SceneObject> content;
  Ref<SceneObject> _skinShopBtn;  // inactive template carrying a SkinShopButton
  PlayerSkinsHandle playerSkins;
  SpriteHandle selectedSprite;
  SpriteHandle openSprite;
  Ref<Button> coinButton;
  Ref<Button> adButton;
  Ref<ChangeSelectionChr> player;
  int selectedIndex = 0;
  std::vector<Ref<SkinShopButton>> skinShopButtons;
  bool generatedButtons = false;
  // The balance shown in the panel (the shop's own line; no menu counter is touched).
  Ref<Text> coinsText;

  void OnEnable() override;
  void Update() override;

  void GenerateButtons();
  void CheckCharacterIndices();
  void UpdatePlayerSkin();
  void UpdatePriceButtons();
  void CoinPressed();
  void UnlockReward();
  void UnlockRewardCoin();
  // The panel's close button: hides the panel.
  void CloseShop();

  bool HasOutfit(int index) const { return playerSkins && playerSkins->Contains(index); }

 private:
  void Unlock();
  void ShowBalance();
  // Game-clock times at which the display figure comes back, one per UpdatePlayerSkin call still
  // waiting (each call's wait runs on its own, as separate routines would, without allocating).
  std::array<float, 8> redressAt_{};
  int pendingRedress_ = 0;
};

}  // namespace bv
