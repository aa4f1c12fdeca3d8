#pragma once
// An animation state machine on a scene object: plays the states of its controller, moves between
// them by the controller's transitions (or by Play and CrossFade from code), writes the sampled
// pose onto the object and the objects below it, and fires the clip events. Driven by the world's
// Animation system; without one it stays still.
//
// Time: a state's playback time is continuous clip time (a looping state at 2.5 lengths is
// halfway through its third pass). Disabling the animator, or its object, freezes it where it
// is: no time passes, no events fire, and enabling it again continues from there.
// During a cross-fade the machine is in the destination state: queries report it, and only its
// events fire (the state being faded out is silent).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationFileHandle.h"
#include "platform/anim/AnimatorUpdateMode.h"
#include "platform/anim/PoseBinding.h"
#include "platform/core/Component.h"

namespace bv {

class Animation;

struct AnimatorStateInfo {
  int nameHash = 0;
  float normalizedTime = 0;  // passes of the clip so far; above 1 once a non-looping state has ended
  float length = 0;          // seconds of one pass at animator speed 1
  bool loop = false;
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
  BV_COMPONENT(Animator)
 public:
  // Settings.
  float speed = 1;  // multiplies every state's speed; negative counts as 0
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // The stable id of a parameter or state name (FNV-1a 32): compute ids once, at start.
  static int StringToHash(std::string_view name);

  const ControllerHandle& controller() const { return controller_; }
  // Restarts the machine in the new controller's default state with default parameters.
  void SetController(ControllerHandle handle);
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* runtimeController() const { return active_.get(); }

  // Parameters. An unknown name or id, or one of another type, is ignored with a warning logged
  // once per id; getters then return false or 0. A trigger stays set until a transition that
  // tests it fires (which resets it) or ResetTrigger.
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value);
  bool GetBool(int id) const;  // also reads whether a trigger is set
  bool GetBool(std::string_view name) const;
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value);
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const;
  void SetInteger(int id, int value);
  void SetInteger(std::string_view name, int value);
  int GetInteger(int id) const;
  int GetInteger(std::string_view name) const;
  void SetTrigger(int id);
  void SetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name);
  bool HasParameter(int id) const;

  // Jumps to a state now, without a fade, at a normalised time (0: its start, where events at
  // time 0 fire on the next advance). Unknown states are ignored with a warning.
  void Play(std::string_view stateName, float normalizedTime = 0);
  void Play(int stateNameHash, float normalizedTime = 0);
  // Fades to a state over normalizedTransitionDuration × the target state's length, starting the
  // target at normalizedTimeOffset. Always restarts the target, also when it is the current
  // state; from the middle of a fade it fades from the pose shown at that moment. The controller's
  // transitions may interrupt a fade started here.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, float normalizedTimeOffset = 0);
  void CrossFade(int stateNameHash, float normalizedTransitionDuration, float normalizedTimeOffset = 0);

  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  bool IsInTransition() const;
  // Seconds of clip time into the current state. Setting it jumps there, ends any fade and lets
  // events exactly at the new time fire on the next advance.
  float playbackTime() const;
  void setPlaybackTime(float seconds);

  // One advance by deltaSeconds of the animator's clock; the Animation system calls it.
  void Tick(float deltaSeconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class Animation;
  struct Playback {
    int state = -1;
    double time = 0;      // continuous clip time
    double prevTime = 0;  // before the last advance
    bool fresh = true;    // events exactly at prevTime still due
  };
  struct ParameterValue {
    float number = 0;
    int integer = 0;
    bool flag = false;
  };
  enum class Fade : uint8_t { None, FromState, FromSnapshot };

  void Adopt();
  void Sync() const { const_cast<Animator*>(this)->Adopt(); }  // a controller bound after Awake
  void Bind();
  int Parameter(int id, std::string_view name, AnimatorParameterType type, bool triggerReads = false) const;
  int State(int hash, std::string_view name) const;
  // True the first time for each key: the caller then builds its text and warns.
  bool FirstWarning(int key) const;
  void Warn(const std::string& message) const;
  void Advance(Playback& p, double step);
  float ClipTime(const Playback& p) const;
  void Sample(int state, float clipTime, std::vector<PoseValue>& out) const;
  void ApplyPose();
  void FireEvents(uint32_t generation);
  bool EvaluateTransitions();
  bool Holds(const AnimatorController::Transition& t, const Playback* from) const;
  void StartFade(int state, double seconds, float offset, bool interruptible);
  Playback Begin(int state, float normalizedTime) const;
  bool Alive(uint32_t generation, const AnimatorController* controller) const;

  ControllerHandle controller_;
  std::shared_ptr<const AnimatorController> active_;
  std::vector<ParameterValue> params_;
  Playback current_;
  Playback source_;  // the live state being faded out (Fade::FromState)
  Fade fade_ = Fade::None;
  double fadeElapsed_ = 0;
  double fadeDuration_ = 0;
  bool fadeInterruptible_ = false;
  uint32_t generation_ = 0;  // bumped by every state change, so events stop after one
  bool bound_ = false;
  PoseBinding binding_;
  std::vector<PoseValue> pose_, to_, from_, snapshot_;
  // What pose_ holds as sampled outside a fade: a state held at its end (or a clip-less one)
  // samples the same pose frame after frame, so it is sampled once. -1: sample.
  int sampledState_ = -1;
  float sampledTime_ = 0;
  mutable std::vector<int> warned_;
  Animation* system_ = nullptr;
  size_t slot_ = 0;  // in the system's list, kept by it
};

}  // namespace bv
