#pragma once
// What the Audio system needs from a sound back end: decode files, start voices (one playing
// sound each), stop them, change their gain. Two implementations: MixerAudioDevice (SDL2_mixer,
// a real sound card) and SilentAudioDevice (headless runs and tests; plays nothing, records).
#include <cstdint>
#include <string>

namespace bv {

class AudioSource;

using ClipId = int;  // a decoded file, owned by the device
inline constexpr ClipId kNoClip = -1;
using VoiceId = uint32_t;  // one started sound; a stale id reads as not playing
inline constexpr VoiceId kNoVoice = 0;

struct VoiceRequest {
  ClipId clip = kNoClip;
  const AudioSource* source = nullptr;  // who asked, for records only
  bool loop = false;
  bool oneShot = false;
  float volume = 1;
  // A muted voice runs on at zero gain, so unmuting resumes where the sound has got to.
  bool muted = false;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* name() const = 0;
  // Decodes a whole file. kNoClip with a reason on failure.
  virtual ClipId LoadClip(const std::string& file, std::string& error) = 0;
  virtual float ClipLength(ClipId clip) const = 0;  // seconds
  // kNoVoice when every voice is busy.
  virtual VoiceId Start(const VoiceRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float volume, bool muted) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual float Position(VoiceId voice) const = 0;  // seconds into the clip
  virtual int maxVoices() const = 0;
  // Real time that passed; a device with its own clock (a sound card) ignores it.
  virtual void Advance(double /*seconds*/) {}
  // Every playing voice holds its place until resumed (a full-screen ad over the game). Voices
  // started while paused play.
  virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace bv
