/*
 * Plays clips on two optional sources and mutes them from the stored switches. Start applies the
 * switches once, so a later change needs another CheckPreferences call to reach the sources.
 * Derived players hand their clips to the protected methods, which do nothing when their source is
 * absent.
 */
#include "game/audio/AudioManager.h"

#include "game/flow/Preferences.h"

namespace bv {

BV_DEFINE_COMPONENT(AudioManager)

void AudioManager::Describe(TypeBuilder<AudioManager>& t) {
  t.Field("musicSource", &AudioManager::musicSource).Field("soundSource", &AudioManager::soundSource);
  t.Operation("CheckPreferences", &AudioManager::CheckPreferences);
}

void AudioManager::Start() { CheckPreferences(); }

void AudioManager::CheckPreferences() {
  if (musicSource) musicSource->setMute(Preferences::MusicState(world()) == 0);
  if (soundSource) soundSource->setMute(Preferences::SoundState(world()) == 0);
}

void AudioManager::PlayMusicClip(const AudioClip& clip, bool loop) {
  if (!musicSource) return;
  // Set on every call, so a one-time clip does not inherit looping from the track before it.
  musicSource->setLoop(loop);
  musicSource->setClip(clip);
  musicSource->Play();
}

void AudioManager::PlaySoundClip(const AudioClip& clip) {
  if (!soundSource) return;
  soundSource->setClip(clip);
  soundSource->Play();
}

void AudioManager::PlayOneShotSoundClip(const AudioClip& clip) {
  if (soundSource) soundSource->PlayOneShot(clip);
}

void AudioManager::PlayOneShotMusicClip(const AudioClip& clip) {
  if (musicSource) musicSource->PlayOneShot(clip);
}

}  // namespace bv
