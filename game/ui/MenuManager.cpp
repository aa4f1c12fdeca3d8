/*
 * Fills the home menu's labels, starts its music and answers its buttons. Start keeps the audio
 * manager in audioManager, and each button handler goes through Click, which plays through that
 * reference before the handler's own action. Start and Click share warnedNoAudio_, so a missing
 * manager is logged once. Panels are only activated from here; what they show is their own work.
 */
#include "game/ui/MenuManager.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "game/ads/BigBanner.h"
#include "game/audio/MenuAudioManager.h"
#include "game/flow/Preferences.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bv {

BV_DEFINE_COMPONENT(MenuManager)

void MenuManager::Describe(TypeBuilder<MenuManager>& t) {
  t.Field("cameraCanvas", &MenuManager::cameraCanvas);
  t.Field("overlayCanvas", &MenuManager::overlayCanvas);
  t.Field("settingsPanel", &MenuManager::settingsPanel);
  t.Field("shopPanel", &MenuManager::shopPanel);
  t.Field("startBtn", &MenuManager::startBtn);
  t.Field("coinText", &MenuManager::coinText);
  t.Field("levelText", &MenuManager::levelText);
  t.Field("levelSelectionPanel", &MenuManager::levelSelectionPanel);
  t.Operation("StartPressed", &MenuManager::StartPressed);
  t.Operation("SkinPressed", &MenuManager::SkinPressed);
  t.Operation("ShopPressed", &MenuManager::ShopPressed);
  t.Operation("SettingsPressed", &MenuManager::SettingsPressed);
  t.Operation("LevelsPressed", &MenuManager::LevelsPressed);
  t.Operation("ShowBigbanner", &MenuManager::ShowBigbanner);
  t.Operation("HideBigbanner", &MenuManager::HideBigbanner);
  t.Operation("ShowStoredCoins", &MenuManager::ShowStoredCoins);
}

// Asks for a second copy's object to be destroyed at once, whereas Messenger lets its second copy
// last until the end of the frame.
void MenuManager::Awake() { ClaimInstanceSlot(instance, *this, SecondCopy::DestroyObjectNow); }

void MenuManager::Start() {
  HideBigbanner();
  // Taken once: Click does not look for a manager again, so one that appears after Start is not
  // used.
  audioManager = MenuAudioManager::instance;
  if (MenuAudioManager* audio = audioManager.get()) {
    audio->PlayMenuBGM();
  } else {
    // Marks the warning as given, so the first click does not log it a second time.
    warnedNoAudio_ = true;
    log().Warning("MenuManager: no MenuAudioManager in the scene; the menu plays without music or clicks");
  }
  UpdateCoinText(Preferences::Coins(world()));
  // The number follows the word without a space: 7 gives "LEVEL7".
  if (levelText) levelText->text = "LEVEL" + std::to_string(Preferences::LevelNumber(world()));
}

void MenuManager::UpdateCoinText(int coins) {
  if (!coinText) return;
  char buffer[16];
  const int n = std::snprintf(buffer, sizeof buffer, "%d", coins);
  // Rewrites the label only when the digits differ. A 32-bit int always fits the buffer, so n is
  // the real length.
  if (coinText->text != std::string_view(buffer, static_cast<size_t>(n)))
    coinText->text.assign(buffer, static_cast<size_t>(n));
}

// The shop pays straight into the stored balance without telling this menu, so the value is read
// back from the store.
void MenuManager::ShowStoredCoins() { UpdateCoinText(Preferences::Coins(world())); }

void MenuManager::Click() {
  if (MenuAudioManager* audio = audioManager.get()) {
    audio->PlayButtonClick();
    return;
  }
  // Reached without a warning so far only if the manager was there at Start and has gone since.
  if (!warnedNoAudio_) {
    warnedNoAudio_ = true;
    log().Warning("MenuManager: no MenuAudioManager in the scene; the menu plays without music or clicks");
  }
}

void MenuManager::StartPressed() {
  Click();
  world().LoadScene("Game");
}

void MenuManager::SkinPressed() { Click(); }

void MenuManager::ShopPressed() {
  Click();
  if (shopPanel) shopPanel->SetActive(true);
}

void MenuManager::SettingsPressed() {
  Click();
  if (settingsPanel) settingsPanel->SetActive(true);
  // The banner is requested even when no settings panel is set.
  ShowBigbanner();
}

void MenuManager::LevelsPressed() {
  Click();
  if (levelSelectionPanel) levelSelectionPanel->SetActive(true);
}

// The game has no large banner yet: both requests are skipped, as for a missing one.
void MenuManager::ShowBigbanner() {
  if (BigBanner* banner = BigBanner::instance.get()) banner->bannerBigBannerShow();
}
void MenuManager::HideBigbanner() {
  if (BigBanner* banner = BigBanner::instance.get()) banner->bannerBigBannerHide();
}

}  // namespace bv
