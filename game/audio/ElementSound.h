#pragma once
// A sound that belongs to a piece of level content (an explosion, a spring, an arrow): played
// through the Game scene's sound player, so the stored sound switch mutes it like every other
// effect. It plays when its object is shown (playOnEnable) or when a clip event or a delayed call
// asks for PlaySound. Without a GameAudioManager in the scene it is silent.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bv {

class ElementSound : public Component {
  BV_COMPONENT(ElementSound)

 public:
  AudioClip clip;
  bool playOnEnable = false;
  float volume = 1;

  void Awake() override;
  void OnEnable() override;
  void PlaySound();
};

}  // namespace bv
