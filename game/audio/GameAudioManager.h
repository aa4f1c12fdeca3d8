/*
 * Ties each game event to one clip and one way of playing it. The three music calls set the music
 * source's clip, so each takes the place of the one before, while the effects go out as one-shots
 * on the sound source.
 */
#pragma once
// The Game scene's music and sound player, reached through `instance`.
#include "game/audio/AudioManager.h"

namespace bv {

class GameAudioManager : public AudioManager {
  BV_COMPONENT(GameAudioManager)

 public:
  // Can be empty when the scene has no player, so callers test it first, as ElementSound does.
  inline static Ref<GameAudioManager> instance;

  AudioClip bgm_Game, bgm_lose, bgm_win;
  AudioClip sfx_buttonClick, sfx_footstep, sfx_jump, sfx_groundHit, sfx_death, sfx_coinsDrop, sfx_coin,
      sfx_switchTrigger, sfx_rock, sfx_checkPoint;

  void Awake() override;

  void PlayGameBGM() { PlayMusicClip(bgm_Game, true); }
  // Passes false for looping, as PlayWin does; the game track returns only through another
  // PlayGameBGM call.
  void PlayLose() { PlayMusicClip(bgm_lose, false); }
  void PlayWin() { PlayMusicClip(bgm_win, false); }
  void PlayButtonClick() { PlayOneShotSoundClip(sfx_buttonClick); }
  void PlayFootstep() { PlayOneShotSoundClip(sfx_footstep); }
  void PlayJump() { PlayOneShotSoundClip(sfx_jump); }
  void PlayGroundHit() { PlayOneShotSoundClip(sfx_groundHit); }
  void PlayDeath() { PlayOneShotSoundClip(sfx_death); }
  void PlayCoinsDrop() { PlayOneShotSoundClip(sfx_coinsDrop); }
  void PlayCoin() { PlayOneShotSoundClip(sfx_coin); }
  void PlayRock() { PlayOneShotSoundClip(sfx_rock); }
  void PlaySwitchTrigger() { PlayOneShotSoundClip(sfx_switchTrigger); }
  void PlayCheckpoint() { PlayOneShotSoundClip(sfx_checkPoint); }
};

}  // namespace bv
