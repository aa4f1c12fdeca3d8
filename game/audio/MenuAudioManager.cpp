/*
 * Registers the Home scene's track and button click by name and claims the shared slot in Awake,
 * leaving muting and playback to AudioManager.
 */
#include "game/audio/MenuAudioManager.h"

#include "platform/core/InstanceSlot.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(MenuAudioManager)

void MenuAudioManager::Describe(TypeBuilder<MenuAudioManager>& t) {
  // Takes in the base's description, which holds the two sources.
  t.Inherit<AudioManager>();
  t.Field("bgm_menu", &MenuAudioManager::bgm_menu).Field("sfx_buttonClick", &MenuAudioManager::sfx_buttonClick);
  t.Operation("PlayMenuBGM", &MenuAudioManager::PlayMenuBGM)
      .Operation("PlayButtonClick", &MenuAudioManager::PlayButtonClick);
}

void MenuAudioManager::Awake() { ClaimInstanceSlot(instance, *this, SecondCopy::DestroyObjectNow); }

}  // namespace bv
