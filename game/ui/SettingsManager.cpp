/*
 * Keeps two switch icons in step with the stored sound and music states, and opens the
 * privacy-policy page. A press reads the stored state, stores the opposite, redraws that icon and
 * then has the menu audio manager check the preferences, so the store must be written before that
 * last call. The policy address is read from the JSON file again on each press, and a failure on
 * the way ends in a logged warning with the popup left as it was.
 */
#include "game/ui/SettingsManager.h"

#include "game/audio/MenuAudioManager.h"
#include "game/flow/Preferences.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/UrlOpener.h"
#include "platform/ui/Image.h"

namespace bv {

BV_DEFINE_COMPONENT(SettingsManager)

void SettingsManager::Describe(TypeBuilder<SettingsManager>& t) {
  t.Field("settingsPopup", &SettingsManager::settingsPopup);
  t.Field("soundImg", &SettingsManager::soundImg);
  t.Field("musicImg", &SettingsManager::musicImg);
  t.Field("onSprite", &SettingsManager::onSprite);
  t.Field("offSprite", &SettingsManager::offSprite);
  t.Field("linksFile", &SettingsManager::linksFile);
  t.Operation("SettingsPreferences", &SettingsManager::SettingsPreferences);
  t.Operation("SoundButtonPressed", &SettingsManager::SoundButtonPressed);
  t.Operation("MusicButtonPressed", &SettingsManager::MusicButtonPressed);
  t.Operation("PrivatePolicyPressed", &SettingsManager::PrivatePolicyPressed);
  t.Operation("ClosePressed", &SettingsManager::ClosePressed);
}

// Redraws both icons from the store on every enable, so a state changed while this component was
// off is picked up.
void SettingsManager::OnEnable() { SettingsPreferences(); }

// Any nonzero state counts as on, the same test the two toggles use.
void SettingsManager::ShowSwitch(const Ref<Image>& icon, int state) {
  if (Image* image = icon.get()) image->sprite = state != 0 ? onSprite : offSprite;
}

void SettingsManager::SettingsPreferences() {
  ShowSwitch(soundImg, Preferences::SoundState(world()));
  ShowSwitch(musicImg, Preferences::MusicState(world()));
}

void SettingsManager::SoundButtonPressed() {
  // Always stores 0 or 1: a stored 0 becomes 1, and 1 or any other nonzero value becomes 0.
  const int state = Preferences::SoundState(world()) != 0 ? 0 : 1;
  Preferences::SetSoundState(world(), state);
  ShowSwitch(soundImg, state);
  if (MenuAudioManager::instance) MenuAudioManager::instance->CheckPreferences();
}

void SettingsManager::MusicButtonPressed() {
  const int state = Preferences::MusicState(world()) != 0 ? 0 : 1;
  Preferences::SetMusicState(world(), state);
  ShowSwitch(musicImg, state);
  if (MenuAudioManager::instance) MenuAudioManager::instance->CheckPreferences();
}

std::string SettingsManager::PrivacyPolicyAddress(std::string& error) const {
  const ContentLibrary* content = world().Service<ContentLibrary>();
  if (!content) {
    error = "no content library";
    return {};
  }
  nlohmann::json links;
  if (JsonFile::Read(content->FullPath(linksFile), links, error) != JsonFile::Result::Ok) return {};
  // The lookup is made only on an object; a file holding an array, say, gets the end iterator and
  // is refused below. The is_string test guards the get at the end, which would throw on an entry
  // such as a number.
  const auto entry = links.is_object() ? links.find("privacyPolicy") : links.end();
  if (!links.is_object() || entry == links.end() || !entry->is_string()) {
    error = content->Display(linksFile) + ": expected an object with the text \"privacyPolicy\"";
    return {};
  }
  return entry->get<std::string>();
}

void SettingsManager::PrivatePolicyPressed() {
  std::string error;
  const std::string address = PrivacyPolicyAddress(error);
  if (address.empty()) {
    log().Warning("The privacy policy cannot be opened: " + error);
    return;
  }
  // Looked up after the address, so a broken links file is reported even on a device without an
  // opener.
  UrlOpener* opener = world().Service<UrlOpener>();
  if (!opener) {
    log().Warning("The privacy policy cannot be opened: this device opens no web addresses");
    return;
  }
  if (!opener->Open(address, error)) log().Warning("The privacy policy cannot be opened: " + error);
}

void SettingsManager::ClosePressed() {
  if (settingsPopup) settingsPopup->SetActive(false);
}

}  // namespace bv
