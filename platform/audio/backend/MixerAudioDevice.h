#pragma once
// The sound-card back end on SDL2_mixer. Effects (WAV) are chunks decoded once, each voice on its
// own mixer channel, so any number overlap with their own gain. Music (OGG) streams through
// SDL_mixer's one music stream, decoded as it plays: a 30-second track held decoded would be about
// 2.6 MB, its file is a tenth of that. The stream plays one track at a time; a track started while
// another streams (a sting over the music) is decoded whole and takes a channel, so nothing is
// refused. A muted voice, streamed or not, runs on at gain zero. One device can be open at a time,
// because SDL_mixer's channels and stream are process-wide.
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace bv {

class MixerAudioDevice final : public AudioDevice {
 public:
  // nullptr with a reason when no sound device opens (none present, or one already open).
  // Without a sound card SDL needs SDL_AUDIODRIVER=dummy.
  static std::unique_ptr<MixerAudioDevice> Open(std::string& error, int voices = 32);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  const char* name() const override { return "mixer"; }
  ClipId LoadClip(const std::string& file, std::string& error) override;
  float ClipLength(ClipId clip) const override;
  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float volume, bool muted) override;
  void SetPaused(bool paused) override;
  bool IsPlaying(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  int maxVoices() const override;

 private:
  struct State;
  explicit MixerAudioDevice(std::unique_ptr<State> state);
  int Channel(VoiceId voice) const;  // -1 when the voice is gone
  std::unique_ptr<State> state_;
};

}  // namespace bv
