#pragma once
// The Home scene's music and sound player, reached through `instance`.
#include "game/audio/AudioManager.h"

namespace bv {

class MenuAudioManager : public AudioManager {
  BV_COMPONENT(MenuAudioManager)

 public:
  inline static Ref<MenuAudioManager> instance;

  AudioClip bgm_menu;
  AudioClip sfx_buttonClick;

  void Awake() override;

  void PlayMenuBGM() { PlayMusicClip(bgm_menu, true); }
  void PlayButtonClick() { PlayOneShotSoundClip(sfx_buttonClick); }
};

}  // namespace bv
