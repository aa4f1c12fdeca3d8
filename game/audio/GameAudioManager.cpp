/*
 * Registers the Game scene's clips as fields and its play calls as operations, each under a string
 * name, and claims the shared instance slot in Awake. The choice of source and looping for each
 * call is made in the class body, and the playing itself in AudioManager.
 */
#include "game/audio/GameAudioManager.h"

#include "platform/core/InstanceSlot.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(GameAudioManager)

void GameAudioManager::Describe(TypeBuilder<GameAudioManager>& t) {
  // The two sources are described by the base, not here; with a source left unset, the play calls
  // that use it return without a sound.
  t.Inherit<AudioManager>();
  t.Field("bgm_Game", &GameAudioManager::bgm_Game)
      .Field("bgm_lose", &GameAudioManager::bgm_lose)
      .Field("bgm_win", &GameAudioManager::bgm_win)
      .Field("sfx_buttonClick", &GameAudioManager::sfx_buttonClick)
      .Field("sfx_footstep", &GameAudioManager::sfx_footstep)
      .Field("sfx_jump", &GameAudioManager::sfx_jump)
      .Field("sfx_groundHit", &GameAudioManager::sfx_groundHit)
      .Field("sfx_death", &GameAudioManager::sfx_death)
      .Field("sfx_coinsDrop", &GameAudioManager::sfx_coinsDrop)
      .Field("sfx_coin", &GameAudioManager::sfx_coin)
      .Field("sfx_switchTrigger", &GameAudioManager::sfx_switchTrigger)
      .Field("sfx_rock", &GameAudioManager::sfx_rock)
      .Field("sfx_checkPoint", &GameAudioManager::sfx_checkPoint);
  // The names are matched as text, so spelling counts: the last operation is PlayCheckpoint, while
  // its clip field is sfx_checkPoint.
  t.Operation("PlayGameBGM", &GameAudioManager::PlayGameBGM)
      .Operation("PlayLose", &GameAudioManager::PlayLose)
      .Operation("PlayWin", &GameAudioManager::PlayWin)
      .Operation("PlayButtonClick", &GameAudioManager::PlayButtonClick)
      .Operation("PlayFootstep", &GameAudioManager::PlayFootstep)
      .Operation("PlayJump", &GameAudioManager::PlayJump)
      .Operation("PlayGroundHit", &GameAudioManager::PlayGroundHit)
      .Operation("PlayDeath", &GameAudioManager::PlayDeath)
      .Operation("PlayCoinsDrop", &GameAudioManager::PlayCoinsDrop)
      .Operation("PlayCoin", &GameAudioManager::PlayCoin)
      .Operation("PlayRock", &GameAudioManager::PlayRock)
      .Operation("PlaySwitchTrigger", &GameAudioManager::PlaySwitchTrigger)
      .Operation("PlayCheckpoint", &GameAudioManager::PlayCheckpoint);
}

// The claim's result can be ignored because nothing follows it. AudioManager has no Awake of its
// own to call, and its Start still applies the mute switches.
void GameAudioManager::Awake() { ClaimInstanceSlot(instance, *this, SecondCopy::DestroyObjectNow); }

}  // namespace bv
