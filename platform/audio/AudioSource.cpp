/*
 * Turns calls on the component into requests to the world's Audio system, looked up when needed
 * and skipped if the world has none. Only the main sound's voice id is kept here; one-shots are
 * started without keeping theirs, so stopping them goes through Audio by source. Volume and mute
 * live in the component, and Audio is told to apply them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip_);
  t.Field("loop", &AudioSource::loop_);
  t.Field("playOnAwake", &AudioSource::playOnAwake_);
  t.Field("volume", &AudioSource::volume_);
  t.Field("mute", &AudioSource::mute_);
  t.Operation("Play", &AudioSource::Play);
  t.Operation("Stop", &AudioSource::Stop);
}

Audio* AudioSource::audio() const { return world().Service<Audio>(); }

void AudioSource::setClip(const AudioClip& clip) {
  if (clip == clip_) return;
  clip_ = clip;
  if (voice_ != kNoVoice)
    if (Audio* a = audio()) a->StopVoice(voice_);
  voice_ = kNoVoice;
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (Audio* a = audio()) a->ApplyGain(*this);
}

void AudioSource::setMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  if (Audio* a = audio()) a->ApplyGain(*this);
}

void AudioSource::Play() {
  Audio* a = audio();
  if (!a || !isActiveAndEnabled()) return;
  // The old voice goes first, so a restart can use the room it frees.
  a->StopVoice(voice_);
  voice_ = a->Start(*this, clip_, loop_, false, 1);
}

void AudioSource::Stop() {
  if (Audio* a = audio()) a->StopSource(*this);
  voice_ = kNoVoice;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  Audio* a = audio();
  if (!a || !isActiveAndEnabled()) return;
  a->Start(*this, clip, false, true, std::max(volumeScale, 0.f));
}

bool AudioSource::isPlaying() const {
  Audio* a = audio();
  // A sound that ends by itself leaves its id in voice_; the device reads such a stale id as not
  // playing.
  return a && voice_ != kNoVoice && a->device().IsPlaying(voice_);
}

float AudioSource::time() const {
  Audio* a = audio();
  return a && voice_ != kNoVoice ? a->device().Position(voice_) : 0.f;
}

void AudioSource::Awake() {
  // The described field is the member itself, which bypasses setVolume, so the range is enforced
  // here: 1.5 becomes 1.
  volume_ = std::clamp(volume_, 0.f, 1.f);
  // Decoding a track takes a moment: do it while the scene loads, not at the first play.
  if (Audio* a = audio()) a->Preload(clip_);
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && !clip_.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace bv
