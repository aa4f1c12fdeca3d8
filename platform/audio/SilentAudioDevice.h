#pragma once
// The back end for headless runs and tests: nothing reaches a speaker, but every voice runs on
// the device's own clock (advanced by the Audio system with real frame time), so lengths,
// looping, muting and positions behave as on a sound card, and every start is recorded.
// Files are read for their length only (WAV and Ogg Vorbis headers).
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace bv {

class SilentAudioDevice final : public AudioDevice {
 public:
  struct PlayRecord {
    double time = 0;  // device clock at the start
    VoiceId voice = kNoVoice;
    ClipId clip = kNoClip;
    const AudioSource* source = nullptr;
    bool oneShot = false;
    bool loop = false;
    bool muted = false;
    float volume = 1;
  };

  explicit SilentAudioDevice(int maxVoices = 64);

  const char* name() const override { return "silent"; }
  ClipId LoadClip(const std::string& file, std::string& error) override;
  float ClipLength(ClipId clip) const override;
  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float volume, bool muted) override;
  bool IsPlaying(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  int maxVoices() const override { return static_cast<int>(voices_.size()); }
  void Advance(double seconds) override;
  // Paused, the device clock stands still: positions hold and nothing ends.
  void SetPaused(bool paused) override { paused_ = paused; }

  // ---- for tests and reports ----
  // The latest starts, oldest first; long runs keep only the most recent ones.
  const std::vector<PlayRecord>& plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }
  const std::string& ClipFile(ClipId clip) const;
  int loadCount() const { return loads_; }  // files decoded
  // Playing, unmuted and above zero volume: what a listener would hear.
  bool IsAudible(VoiceId voice) const;
  int playingVoices() const;
  double clock() const { return clock_; }

 private:
  struct Clip {
    std::string file;
    double length = 0;
  };
  struct Voice {
    VoiceId id = kNoVoice;
    ClipId clip = kNoClip;
    bool loop = false;
    bool muted = false;
    float volume = 1;
    double started = 0;
  };
  const Voice* Find(VoiceId voice) const;
  Voice* Find(VoiceId voice) { return const_cast<Voice*>(static_cast<const SilentAudioDevice*>(this)->Find(voice)); }
  bool Running(const Voice& v) const;

  static constexpr size_t kPlayRecordLimit = 1024;
  std::vector<Clip> clips_;
  std::vector<Voice> voices_;
  std::vector<PlayRecord> plays_;
  uint32_t nextSerial_ = 1;
  int loads_ = 0;
  double clock_ = 0;
  bool paused_ = false;
};

}  // namespace bv
