#pragma once
// A scene's music and sound player: one source for music, one for effects, each muted by its
// stored switch. The scene's own player (GameAudioManager, MenuAudioManager) names the clips.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class AudioManager : public Component {
  BV_COMPONENT(AudioManager)

 public:
  Ref<AudioSource> musicSource;
  Ref<AudioSource> soundSource;

  void Start() override;
  // Mutes each source exactly when its stored switch is 0.
  virtual void CheckPreferences();

 protected:
  virtual void PlayMusicClip(const AudioClip& clip, bool loop);
  virtual void PlaySoundClip(const AudioClip& clip);
  virtual void PlayOneShotSoundClip(const AudioClip& clip);
  virtual void PlayOneShotMusicClip(const AudioClip& clip);
};

}  // namespace bv
