#pragma once
// The Home scene's settings popup: the sound and music switches ("SoundState", "MusicState"),
// each shown as `onSprite` or `offSprite` on its icon, and the privacy-policy button. A toggle
// asks the menu audio manager to re-read the switches, so the menu's music and sounds follow at
// once. The privacy address is the `privacyPolicy` entry of `linksFile` (a content config file),
// opened through the world's UrlOpener.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/Sprite.h"

namespace bv {

class Image;

class SettingsManager : public Component {
  BV_COMPONENT(SettingsManager)

 public:
  Ref<SceneObject> settingsPopup;
  Ref<Image> soundImg;
  Ref<Image> musicImg;
  SpriteHandle onSprite;
  SpriteHandle offSprite;
  std::string linksFile = "config/links.json";

  void OnEnable() override;
  void SettingsPreferences();
  void SoundButtonPressed();
  void MusicButtonPressed();
  void PrivatePolicyPressed();
  // The popup's close control: hides settingsPopup.
  void ClosePressed();

  // The configured privacy-policy address; empty with a message in error when the file or the
  // entry is missing or malformed.
  std::string PrivacyPolicyAddress(std::string& error) const;

 private:
  void ShowSwitch(const Ref<Image>& icon, int state);
};

}  // namespace bv
