/*
 * Resolves clips to device ids, starts voices on the device and records which source owns each.
 * AudioSource drives the private calls, while OnInput moves the device on and drops finished
 * voices. The voice table's reserved capacity doubles as the limit on simultaneous sounds, so it
 * must not grow.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {

Audio::Audio(std::unique_ptr<AudioDevice> device, Log& log)
    : device_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()), log_(log) {
  voices_.reserve(static_cast<size_t>(device_->maxVoices()));
}

// Runs while device_ still exists, as members are destroyed after this body.
Audio::~Audio() { StopAll(); }

ClipId Audio::Resolve(const AudioClip& clip) {
  if (clip.empty()) return kNoClip;
  if (auto it = clips_.find(clip.file()); it != clips_.end()) return it->second;
  std::string error;
  const ClipId id = device_->LoadClip(clip.file(), error);
  if (id == kNoClip) log_.Error("Audio: cannot load clip '" + clip.path() + "': " + error);
  // A failure is stored too, so the file is neither loaded nor logged again.
  clips_.emplace(clip.file(), id);
  return id;
}

bool Audio::Preload(const AudioClip& clip) { return Resolve(clip) != kNoClip; }

float Audio::ClipLength(const AudioClip& clip) {
  const ClipId id = Resolve(clip);
  return id == kNoClip ? 0.f : device_->ClipLength(id);
}

VoiceId Audio::Start(const AudioSource& source, const AudioClip& clip, bool loop, bool oneShot, float volumeScale) {
  const ClipId id = Resolve(clip);
  if (id == kNoClip) return kNoVoice;
  // Ended voices normally leave in OnInput; clearing them here lets a sound started earlier in the
  // frame reuse their places.
  if (voices_.size() == voices_.capacity()) ForgetEnded();
  if (voices_.size() == voices_.capacity()) return kNoVoice;  // every voice busy: this sound is dropped
  VoiceRequest request;
  request.clip = id;
  request.source = &source;
  request.loop = loop;
  request.oneShot = oneShot;
  request.volume = source.volume() * volumeScale;
  request.muted = source.mute();
  const VoiceId voice = device_->Start(request);
  // The scale is kept apart from the source's volume so that ApplyGain can recompute the product:
  // scale 0.5 with the volume lowered from 1 to 0.4 gives 0.2.
  if (voice != kNoVoice) voices_.push_back({voice, &source, volumeScale});
  return voice;
}

void Audio::StopVoice(VoiceId voice) {
  if (voice == kNoVoice) return;
  device_->Stop(voice);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

// The predicate stops each matching voice as it is erased, so one pass does both.
void Audio::StopSource(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source != &source) return false;
    device_->Stop(v.id);
    return true;
  });
}

void Audio::ApplyGain(const AudioSource& source) {
  for (const Voice& v : voices_)
    if (v.source == &source) device_->SetGain(v.id, source.volume() * v.volumeScale, source.mute());
}

void Audio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  device_->SetPaused(paused);
}

void Audio::StopAll() {
  for (const Voice& v : voices_) device_->Stop(v.id);
  voices_.clear();
}

int Audio::playingVoices() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return device_->IsPlaying(v.id); }));
}

void Audio::ForgetEnded() {
  std::erase_if(voices_, [this](const Voice& v) { return !device_->IsPlaying(v.id); });
}

// Advancing first lets voices that end in this step be forgotten in the same frame.
void Audio::OnInput(World& world) {
  device_->Advance(world.time().unscaledDeltaTime());
  ForgetEnded();
}

}  // namespace bv
