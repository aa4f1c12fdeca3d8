/*
 * Keeps the outfit list, the display figure and the two price buttons in step with the stored
 * unlocks, selection and coins. selectedIndex is what ties the steps together:
 * CheckCharacterIndices may set it from the store, and UpdatePlayerSkin, UpdatePriceButtons and
 * the purchase path then work on it. CoinPressed and UnlockReward both end in Unlock, which writes
 * the store first and then refreshes the panel from it. The figure changes clothes by being
 * switched off and on again, so Update has to run for it to reappear.
 */
#include "game/skins/SkinShopPanel.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "game/flow/Preferences.h"
#include "game/flow/Static.h"
#include "game/skins/ChangeSelectionChr.h"
#include "game/skins/SkinShopButton.h"
#include "game/ui/Messenger.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bv {

BV_DEFINE_COMPONENT(SkinShopPanel)

void SkinShopPanel::Describe(TypeBuilder<SkinShopPanel>& t) {
  // generatedButtons and skinShopButtons are left out of the fields because GenerateButtons fills
  // them at run time.
  t.Field("content", &SkinShopPanel::content)
      .Field("_skinShopBtn", &SkinShopPanel::_skinShopBtn)
      .Field("playerSkins", &SkinShopPanel::playerSkins)
      .Field("selectedSprite", &SkinShopPanel::selectedSprite)
      .Field("openSprite", &SkinShopPanel::openSprite)
      .Field("coinButton", &SkinShopPanel::coinButton)
      .Field("adButton", &SkinShopPanel::adButton)
      .Field("player", &SkinShopPanel::player)
      .Field("selectedIndex", &SkinShopPanel::selectedIndex)
      .Field("coinsText", &SkinShopPanel::coinsText);
  t.Operation("GenerateButtons", &SkinShopPanel::GenerateButtons);
  t.Operation("CheckCharacterIndices", &SkinShopPanel::CheckCharacterIndices);
  t.Operation("UpdatePlayerSkin", &SkinShopPanel::UpdatePlayerSkin);
  t.Operation("UpdatePriceButtons", &SkinShopPanel::UpdatePriceButtons);
  t.Operation("CoinPressed", &SkinShopPanel::CoinPressed);
  t.Operation("UnlockReward", &SkinShopPanel::UnlockReward);
  t.Operation("UnlockRewardCoin", &SkinShopPanel::UnlockRewardCoin);
  t.Operation("CloseShop", &SkinShopPanel::CloseShop);
}

namespace {
void SetSprite(const Ref<Image>& image, const SpriteHandle& sprite) {
  if (image) image->sprite = sprite;
}
// Switches the button's whole object, so its price label goes with it.
void Show(const Ref<Button>& button, bool state) {
  if (button) button->object().SetActive(state);
}
}  // namespace

// CheckCharacterIndices has to come before the two updates after it, because it may move
// selectedIndex, which both of them read. When the stored selection is not owned, selectedIndex
// keeps the value it had.
void SkinShopPanel::OnEnable() {
  if (!generatedButtons) GenerateButtons();
  CheckCharacterIndices();
  UpdatePlayerSkin();
  UpdatePriceButtons();
  ShowBalance();
}

void SkinShopPanel::Update() {
  if (pendingRedress_ == 0) return;
  const float now = time().time();
  int kept = 0;
  bool due = false;
  // Drops the waits that are over and slides the rest down in place, keeping their order. With
  // times 5.0, 5.1 and 5.3 at clock 5.15, the first two are due and 5.3 moves to slot 0, leaving
  // one pending. Several waits ending together cause a single activation.
  for (int i = 0; i < pendingRedress_; ++i) {
    if (redressAt_[static_cast<size_t>(i)] <= now)
      due = true;
    else
      redressAt_[static_cast<size_t>(kept++)] = redressAt_[static_cast<size_t>(i)];
  }
  pendingRedress_ = kept;
  // Activating the figure enables its applier, which dresses it in PlayerSel.
  if (due && player) player->object().SetActive(true);
}

void SkinShopPanel::GenerateButtons() {
  // Set before the checks, so a panel that lacks a part warns once and OnEnable does not try again
  // at every showing.
  generatedButtons = true;
  SceneObject* templateObject = _skinShopBtn.get();
  auto* library = world().Service<ContentLibrary>();
  if (!playerSkins || !templateObject || !content || !library) {
    log().Warning("SkinShopPanel on '" + object().name() +
                  "' lacks its catalogue, button template, content or content library: no outfit buttons");
    return;
  }
  const size_t count = playerSkins->playerOutfits.size();
  // There is one slot per outfit even if its copy fails, so a position in skinShopButtons is
  // always the catalogue index. A failed slot stays null, and the loops over the list skip it.
  skinShopButtons.assign(count, Ref<SkinShopButton>{});
  for (size_t j = 0; j < count; ++j) {
    std::string error;
    SceneObject* copy = library->Clone(*templateObject, content.get(), std::nullopt, &error);
    SkinShopButton* button = copy ? copy->GetComponent<SkinShopButton>() : nullptr;
    if (!button) {
      log().Warning("SkinShopPanel on '" + object().name() + "': the button template makes no SkinShopButton" +
                    (error.empty() ? std::string() : ": " + error));
      // Without this, a copy that carries no SkinShopButton would stay in the list as a stray
      // entry.
      if (copy) world().Destroy(copy);
      continue;
    }
    // The template is kept inactive, so its copy has to be switched on here.
    copy->SetActive(true);
    button->button = copy->GetComponent<Button>();
    button->skinShopPanel = this;
    button->characterIndex = static_cast<int>(j);
    if (button->characterHead) {
      button->characterHead->sprite = playerSkins->playerOutfits[j].head;
      button->characterHead->preserveAspect = true;
    }
    skinShopButtons[j] = button;
  }
}

// Sets lock overlays and marks from the store. selectedIndex moves only when the stored selection
// is owned and has a button: with 3 stored but still locked, button 3 gets the lock and the plain
// sprite, and selectedIndex stays as it was.
void SkinShopPanel::CheckCharacterIndices() {
  const int selected = Preferences::CharacterSelected(world());
  for (size_t i = 0; i < skinShopButtons.size(); ++i) {
    SkinShopButton* button = skinShopButtons[i].get();
    if (!button) continue;
    const int index = static_cast<int>(i);
    if (Preferences::GetCharacterUnlockStatus(world(), index) != 0) {
      button->SetLocked(false);
      if (index == selected) {
        SetSprite(button->btnImage, selectedSprite);
        selectedIndex = index;
      } else {
        SetSprite(button->btnImage, openSprite);
      }
    } else {
      button->SetLocked(true);
      SetSprite(button->btnImage, openSprite);
    }
  }
}

// Hands the figure its new outfit and hides it; Update brings it back kRedressDelay later. A call
// at 10.0 is due at 10.2. A second call at 10.1 hides the figure again, but the first wait still
// shows it at 10.2, already in the newer outfit because PlayerSel was overwritten, and the wait
// due at 10.3 then finds it active.
void SkinShopPanel::UpdatePlayerSkin() {
  if (!player) return;
  player->PlayerSel = selectedIndex;
  player->object().SetActive(false);
  const float at = time().time() + kRedressDelay;
  if (pendingRedress_ < static_cast<int>(redressAt_.size()))
    redressAt_[static_cast<size_t>(pendingRedress_++)] = at;
  else
    redressAt_.back() = at;  // a burst of taps: the last wait stands in for the newest
}

// Chooses between three cases for selectedIndex: outside the catalogue and already owned both hide
// the price buttons, while a locked outfit shows them with its price.
void SkinShopPanel::UpdatePriceButtons() {
  if (!HasOutfit(selectedIndex)) {
    Show(coinButton, false);
    Show(adButton, false);
    return;
  }
  // An owned outfit also takes the selected mark in the list, though the stored selection is not
  // written here. CoinPressed compares only balance and price, so hiding the buy button is what
  // keeps an owned outfit from being charged again.
  if (Preferences::GetCharacterUnlockStatus(world(), selectedIndex) != 0) {
    Show(coinButton, false);
    Show(adButton, false);
    // Every mark is cleared before one is set, so at most one button carries selectedSprite.
    for (const Ref<SkinShopButton>& b : skinShopButtons)
      if (b) SetSprite(b->btnImage, openSprite);
    // The button list can be shorter than the catalogue, for example empty after GenerateButtons
    // gave up, so the index is checked against the list as well.
    if (static_cast<size_t>(selectedIndex) < skinShopButtons.size())
      if (SkinShopButton* b = skinShopButtons[static_cast<size_t>(selectedIndex)].get())
        SetSprite(b->btnImage, selectedSprite);
    return;
  }
  Show(coinButton, true);
  Show(adButton, true);
  if (!coinButton) return;
  if (Text* price = coinButton->object().GetComponentInChildren<Text>(true)) {
    // A 32-bit int needs at most 11 characters and the terminator, so the text is never cut and n
    // is its real length.
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%d",
                                playerSkins->playerOutfits[static_cast<size_t>(selectedIndex)].price);
    price->text.assign(buffer, static_cast<size_t>(n));
  }
}

void SkinShopPanel::CoinPressed() {
  if (!HasOutfit(selectedIndex)) return;
  const int coins = Preferences::Coins(world());
  const int price = playerSkins->playerOutfits[static_cast<size_t>(selectedIndex)].price;
  // A balance equal to the price is enough: 100 coins buy a 100-coin outfit and leave 0, and the
  // balance never goes below zero through a purchase.
  if (coins >= price) {
    Preferences::SetCoins(world(), coins - price);
    UnlockRewardCoin();
    // Unlock does not touch the coin line, so it is refreshed separately after the payment.
    ShowBalance();
  } else if (Messenger::Instance) {
    // Passing false starts no closing timer, so the message stays until something closes it.
    Messenger::Instance->Show("Not Enough Coins", false);
  }
}

// Callers check HasOutfit first, since the index is stored here unchecked. Both values are written
// before the refresh because CheckCharacterIndices reads them back: after unlocking outfit 2 it
// finds 2 owned and selected, then the price buttons hide and the figure is dressed again.
void SkinShopPanel::Unlock() {
  Preferences::SetCharacterUnlockStatus(world(), selectedIndex);
  Preferences::SetCharacterSelected(world(), selectedIndex);
  CheckCharacterIndices();
  UpdatePriceButtons();
  UpdatePlayerSkin();
}

void SkinShopPanel::UnlockRewardCoin() {
  if (HasOutfit(selectedIndex)) Unlock();
}

void SkinShopPanel::UnlockReward() {
  if (!HasOutfit(selectedIndex)) return;
  Unlock();
  // Replaces the whole map with this single entry; the coin path leaves the map alone.
  Static::RewardedParams = std::map<std::string, std::string>{{"ShopSkin", "ShopSkin"}};
}

// Only deactivates the object, so the buttons made so far are kept for the next showing.
void SkinShopPanel::CloseShop() { object().SetActive(false); }

void SkinShopPanel::ShowBalance() {
  if (!coinsText) return;
  char buffer[16];
  const int n = std::snprintf(buffer, sizeof buffer, "%d", Preferences::Coins(world()));
  // The label is written only when its digits change, so showing an unchanged balance leaves the
  // text untouched.
  if (coinsText->text != std::string_view(buffer, static_cast<size_t>(n)))
    coinsText->text.assign(buffer, static_cast<size_t>(n));
}

}  // namespace bv
