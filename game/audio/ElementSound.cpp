#include "game/audio/ElementSound.h"

#include "game/audio/GameAudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(ElementSound)

void ElementSound::Describe(TypeBuilder<ElementSound>& t) {
  t.Field("clip", &ElementSound::clip)
      .Field("playOnEnable", &ElementSound::playOnEnable)
      .Field("volume", &ElementSound::volume);
  t.Operation("PlaySound", &ElementSound::PlaySound);
}

// Decoding takes a moment: do it while the level loads, not at the first explosion.
void ElementSound::Awake() {
  if (Audio* audio = world().Service<Audio>()) audio->Preload(clip);
}

void ElementSound::OnEnable() {
  if (playOnEnable) PlaySound();
}

void ElementSound::PlaySound() {
  GameAudioManager* sounds = GameAudioManager::instance.get();
  if (sounds && sounds->soundSource && !clip.empty()) sounds->soundSource->PlayOneShot(clip, volume);
}

}  // namespace bv
