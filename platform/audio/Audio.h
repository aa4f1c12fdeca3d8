#pragma once
// The world's sound system: owns the back end, decodes each clip file once, and keeps the table
// of running voices and the source each belongs to, so a source can re-gain, stop or outlive
// its sounds. Game code finds it with world.Service<bv::Audio>() and plays through
// AudioSource; a world without one is silent.
//
// Set-up: declare it before the World (or remove it from the World before it goes), like every
// WorldSystem:   bv::Audio audio(std::make_unique<bv::SilentAudioDevice>(), log);
//                world.AddSystem(&audio);
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/WorldSystem.h"

namespace bv {

class AudioSource;
class Log;

class Audio final : public WorldSystem {
 public:
  // A null device means a SilentAudioDevice.
  Audio(std::unique_ptr<AudioDevice> device, Log& log);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  AudioDevice& device() const { return *device_; }

  // Decodes now instead of at the first play (a track takes a noticeable moment). False when the
  // clip cannot be loaded; that is logged once per file, and later plays of it are silent.
  bool Preload(const AudioClip& clip);
  float ClipLength(const AudioClip& clip);  // seconds; 0 when it cannot be loaded
  int playingVoices() const;
  void StopAll();
  // Holds every voice where it is (music too) until SetPaused(false).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Moves the back end's clock on with real frame time and forgets voices that ended.
  void OnInput(World& world) override;

 private:
  friend class AudioSource;
  struct Voice {
    VoiceId id = kNoVoice;
    const AudioSource* source = nullptr;
    float volumeScale = 1;
  };
  ClipId Resolve(const AudioClip& clip);
  VoiceId Start(const AudioSource& source, const AudioClip& clip, bool loop, bool oneShot, float volumeScale);
  void StopVoice(VoiceId voice);
  void StopSource(const AudioSource& source);
  void ApplyGain(const AudioSource& source);
  void ForgetEnded();

  std::unique_ptr<AudioDevice> device_;
  Log& log_;
  bool paused_ = false;
  std::unordered_map<std::string, ClipId> clips_;  // by file; kNoClip marks one that failed
  std::vector<Voice> voices_;                      // capacity: the device's voices
};

}  // namespace bv
