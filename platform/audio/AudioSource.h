#pragma once
// A component that plays clips through the world's Audio system: one main sound (Play, Stop,
// isPlaying) plus any number of overlapping one-shots. Volume and mute apply at once to every
// sound of the source; a muted source keeps playing silently, so unmuting resumes a looped track
// where it has got to. Disabling or destroying the source stops its sounds. Without an Audio
// system in the world every call is a silent no-op.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace bv {

class Audio;

class AudioSource : public Component {
  BV_COMPONENT(AudioSource)

 public:
  const AudioClip& clip() const { return clip_; }
  // A different clip stops the main sound (one-shots go on).
  void setClip(const AudioClip& clip);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }  // from the next Play
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to [0, 1]
  bool mute() const { return mute_; }
  void setMute(bool mute);

  // Starts the clip from the beginning, replacing the main sound. Ignored while the source is
  // inactive or disabled.
  void Play();
  // Stops the main sound and the one-shots.
  void Stop();
  // Plays clip once over whatever already plays; volumeScale multiplies the source's volume.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
  // The main sound only; one-shots do not count.
  bool isPlaying() const;
  float time() const;  // seconds into the main sound; 0 when it is not playing

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Audio* audio() const;

  AudioClip clip_;
  bool loop_ = false;
  bool playOnAwake_ = true;
  float volume_ = 1;
  bool mute_ = false;
  VoiceId voice_ = kNoVoice;
};

}  // namespace bv
