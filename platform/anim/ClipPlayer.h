#pragma once
// The simple clip player: one clip on its object, looping by default, for decorative and tile
// animations that code only switches on and off. Play and Stop enable and disable it; a stopped
// player freezes where it is and Play continues from there (Rewind goes back to the start).
// Clip events call operations on the object's components as an Animator's do.
#include <memory>
#include <vector>

#include "platform/anim/AnimationFileHandle.h"
#include "platform/anim/AnimatorUpdateMode.h"
#include "platform/anim/PoseBinding.h"
#include "platform/core/Component.h"

namespace bv {

class Animation;

class ClipPlayer : public Component {
  BV_COMPONENT(ClipPlayer)
 public:
  // Settings.
  float speed = 1;  // negative counts as 0
  bool loop = true;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  const ClipHandle& clip() const { return clip_; }
  // Starts the new clip from its beginning.
  void SetClip(ClipHandle handle);
  void SetClip(std::shared_ptr<const AnimationClip> clip);

  void Play() { setEnabled(true); }
  void Stop() { setEnabled(false); }
  void Rewind() { setPlaybackTime(0); }
  bool isPlaying() const { return isActiveAndEnabled() && clip_.asset != nullptr; }
  // Continuous clip time (a looping clip at 2.5 lengths is halfway through its third pass).
  float playbackTime() const { return static_cast<float>(time_); }
  void setPlaybackTime(float seconds);

  // One advance; the Animation system calls it.
  void Tick(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class Animation;
  void Bind();
  // The continuous time before which a clip of sprite curves alone samples the keys it last wrote
  // (a write that would change nothing), from the clip time t sampled at time_.
  double QuietUntil(float t) const;

  ClipHandle clip_;
  std::shared_ptr<const AnimationClip> bound_;
  double time_ = 0;
  bool fresh_ = true;
  bool spritesOnly_ = false;
  // Sampling is skipped while time_ is below this and loop is still quietLoop_; -1: sample.
  double quietUntil_ = -1;
  bool quietLoop_ = true;
  uint32_t generation_ = 0;
  PoseBinding binding_;
  std::vector<PoseValue> pose_;
  Animation* system_ = nullptr;
  size_t slot_ = 0;  // in the system's list, kept by it
};

}  // namespace bv
