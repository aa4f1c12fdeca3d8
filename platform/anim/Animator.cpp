/*
 * Plays one controller on one object: it advances the current state, blends it with what is being
 * left, writes the pose, fires clip events and takes transitions. Adopt resets the run state when
 * the controller changes, and Bind then sizes the pose buffers for the object, so it has to come
 * before sampling. Operations called by events run in the middle of Tick and may switch state or
 * controller; generation_ grows at each such change so that Tick and FireEvents notice.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(Animator)
void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller_);
  t.Field("speed", &Animator::speed);
  t.Field("updateMode", &Animator::updateMode);
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == nameHash; }

int Animator::StringToHash(std::string_view name) { return AnimatorController::HashName(name); }

// ---- lifecycle ----

void Animator::Awake() { Adopt(); }

// The first enable looks the service up and registers; later ones only switch the registration
// back to live. If no service was found, system_ stays null and the next enable looks again.
void Animator::OnEnable() {
  if (!system_) {
    system_ = world().Service<Animation>();
    if (system_) system_->Register(*this);
  } else {
    system_->SetLive(*this, true);
  }
}

void Animator::OnDisable() {
  if (system_) system_->SetLive(*this, false);
}

void Animator::Start() {
  Adopt();
  if (active_ && !bound_) Bind();
}

void Animator::OnDestroy() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

void Animator::SetController(ControllerHandle handle) {
  controller_ = std::move(handle);
  Adopt();
  // Before Start the binding is left to Start or Tick. Afterwards this rebinds even when the
  // controller is the same one.
  if (active_ && started()) Bind();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  std::string path = controller ? controller->source() : std::string();
  SetController(ControllerHandle{std::move(path), std::move(controller)});
}

// Does nothing while the setting still points at the active controller, so it is cheap to call
// every frame. Otherwise it drops the fade, the binding and the parameter values and begins the
// default state at 0. The growing generation_ stops an event loop that is running over the old
// controller.
void Animator::Adopt() {
  if (controller_.asset == active_) return;
  active_ = controller_.asset;
  ++generation_;
  bound_ = false;
  fade_ = Fade::None;
  binding_.Clear();
  params_.clear();
  current_ = {};
  if (!active_) return;
  // Same order as the controller's parameters, so one index serves both lists.
  for (const auto& p : active_->parameters()) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  current_ = Begin(active_->defaultState(), 0);
}

void Animator::Bind() {
  bound_ = true;
  const AnimatorController& c = *active_;
  binding_.Bind(object(), c.channels(), c.source(), log());
  const size_t n = binding_.size();
  for (auto* buffer : {&pose_, &to_, &from_, &snapshot_}) buffer->assign(n, PoseValue{});
  binding_.SetRest(pose_);
  sampledState_ = -1;
  // Event names are checked once here, when every component of the object exists.
  std::vector<const AnimationClip*> checked;
  for (const auto& s : c.states()) {
    if (!s.clip || std::find(checked.begin(), checked.end(), s.clip.get()) != checked.end()) continue;
    checked.push_back(s.clip.get());
    AnimationEvents::Check(object(), *s.clip, c.source() + ": state '" + s.name + "'", log());
  }
}

// ---- parameters ----

bool Animator::FirstWarning(int key) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
  warned_.push_back(key);
  return true;
}

void Animator::Warn(const std::string& message) const {
  log().Warning("Animator on '" + object().name() + "': " + message);
}

// Turns an id into an index into params_, or -1 when there is no controller, no such parameter or
// another type. Setters then do nothing and getters return 0 or false. triggerReads lets GetBool
// read a trigger; SetBool leaves it out, so it cannot set one.
int Animator::Parameter(int id, std::string_view name, AnimatorParameterType type, bool triggerReads) const {
  Sync();
  // The warnings' texts are made only for a first miss of an id: a mistyped name set every frame
  // would otherwise build its text every frame.
  auto label = [&] { return name.empty() ? "with id " + std::to_string(id) : "'" + std::string(name) + "'"; };
  if (!active_) {
    if (FirstWarning(id)) Warn("no controller, so no parameter " + label());
    return -1;
  }
  const int index = active_->FindParameter(id);
  if (index < 0) {
    if (FirstWarning(id))
      Warn(std::string("no ") + ParameterTypeName(type) + " parameter " + label() + " in " + active_->source());
    return -1;
  }
  const auto& p = active_->parameters()[static_cast<size_t>(index)];
  if (p.type != type && !(triggerReads && p.type == AnimatorParameterType::Trigger)) {
    if (FirstWarning(id))
      Warn("parameter '" + p.name + "' is a " + ParameterTypeName(p.type) + ", not a " + ParameterTypeName(type));
    return -1;
  }
  return index;
}

void Animator::SetBool(int id, bool value) {
  if (int i = Parameter(id, {}, AnimatorParameterType::Bool); i >= 0) params_[static_cast<size_t>(i)].flag = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Bool); i >= 0)
    params_[static_cast<size_t>(i)].flag = value;
}
bool Animator::GetBool(int id) const {
  int i = Parameter(id, {}, AnimatorParameterType::Bool, true);
  return i >= 0 && params_[static_cast<size_t>(i)].flag;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Parameter(StringToHash(name), name, AnimatorParameterType::Bool, true);
  return i >= 0 && params_[static_cast<size_t>(i)].flag;
}
void Animator::SetFloat(int id, float value) {
  if (int i = Parameter(id, {}, AnimatorParameterType::Float); i >= 0) params_[static_cast<size_t>(i)].number = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Float); i >= 0)
    params_[static_cast<size_t>(i)].number = value;
}
float Animator::GetFloat(int id) const {
  int i = Parameter(id, {}, AnimatorParameterType::Float);
  return i >= 0 ? params_[static_cast<size_t>(i)].number : 0.f;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Parameter(StringToHash(name), name, AnimatorParameterType::Float);
  return i >= 0 ? params_[static_cast<size_t>(i)].number : 0.f;
}
void Animator::SetInteger(int id, int value) {
  if (int i = Parameter(id, {}, AnimatorParameterType::Int); i >= 0) params_[static_cast<size_t>(i)].integer = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Int); i >= 0)
    params_[static_cast<size_t>(i)].integer = value;
}
int Animator::GetInteger(int id) const {
  int i = Parameter(id, {}, AnimatorParameterType::Int);
  return i >= 0 ? params_[static_cast<size_t>(i)].integer : 0;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Parameter(StringToHash(name), name, AnimatorParameterType::Int);
  return i >= 0 ? params_[static_cast<size_t>(i)].integer : 0;
}
// Triggers share the flag field with bools. The flag stays set until a transition that tests it is
// taken, ResetTrigger clears it or the controller changes.
void Animator::SetTrigger(int id) {
  if (int i = Parameter(id, {}, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<size_t>(i)].flag = true;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Trigger); i >= 0)
    params_[static_cast<size_t>(i)].flag = true;
}
void Animator::ResetTrigger(int id) {
  if (int i = Parameter(id, {}, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<size_t>(i)].flag = false;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Trigger); i >= 0)
    params_[static_cast<size_t>(i)].flag = false;
}
bool Animator::HasParameter(int id) const {
  Sync();
  return active_ && active_->FindParameter(id) >= 0;
}

// ---- states ----

int Animator::State(int hash, std::string_view name) const {
  Sync();
  int index = active_ ? active_->FindState(hash) : -1;
  if (index < 0 && FirstWarning(hash))
    Warn("no state " + (name.empty() ? "with id " + std::to_string(hash) : "'" + std::string(name) + "'") +
         (active_ ? " in " + active_->source() : std::string(" (no controller)")));
  return index;
}

// normalizedTime counts in clip lengths: 0.5 on a 2 s clip starts at 1 s, and negative values
// start at 0. prevTime equals time and fresh is set, so the first FireEvents also counts an event
// lying exactly on the start.
Animator::Playback Animator::Begin(int state, float normalizedTime) const {
  Playback p;
  p.state = state;
  p.time = p.prevTime =
      std::max(0.0, static_cast<double>(normalizedTime) * active_->states()[static_cast<size_t>(state)].clipLength());
  p.fresh = true;
  return p;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (int s = State(StringToHash(stateName), stateName); s >= 0) {
    fade_ = Fade::None;
    current_ = Begin(s, normalizedTime);
    ++generation_;
  }
}

void Animator::Play(int stateNameHash, float normalizedTime) {
  if (int s = State(stateNameHash, {}); s >= 0) {
    fade_ = Fade::None;
    current_ = Begin(s, normalizedTime);
    ++generation_;
  }
}

// The duration is a fraction of the target state's length, so 0.25 with a length of 0.8 s fades
// for 0.2 s. Transitions may interrupt a fade begun here.
void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, float normalizedTimeOffset) {
  if (int s = State(StringToHash(stateName), stateName); s >= 0)
    StartFade(s, normalizedTransitionDuration * active_->states()[static_cast<size_t>(s)].length(),
              normalizedTimeOffset, true);
}

void Animator::CrossFade(int stateNameHash, float normalizedTransitionDuration, float normalizedTimeOffset) {
  if (int s = State(stateNameHash, {}); s >= 0)
    StartFade(s, normalizedTransitionDuration * active_->states()[static_cast<size_t>(s)].length(),
              normalizedTimeOffset, true);
}

// The outgoing side of a fade is a playing state or a frozen picture. From plain playback, source_
// takes over current_ and keeps advancing. During a fade two sides are already mixed, so the pose
// shown is copied and the new fade starts from it without a jump. Zero or negative seconds cut
// straight to the state.
void Animator::StartFade(int state, double seconds, float offset, bool interruptible) {
  if (seconds > 0) {
    if (fade_ == Fade::None) {
      source_ = current_;
      fade_ = Fade::FromState;
    } else {
      snapshot_ = pose_;  // what is on screen now; same size, so no allocation
      fade_ = Fade::FromSnapshot;
    }
    fadeElapsed_ = 0;
    fadeDuration_ = seconds;
    fadeInterruptible_ = interruptible;
  } else {
    fade_ = Fade::None;
  }
  current_ = Begin(state, offset);
  ++generation_;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  Sync();
  AnimatorStateInfo info;
  if (!active_ || current_.state < 0) return info;
  const auto& s = active_->states()[static_cast<size_t>(current_.state)];
  info.nameHash = s.nameHash;
  info.normalizedTime = static_cast<float>(current_.time / s.clipLength());
  info.length = s.length();
  info.loop = s.loop;
  return info;
}

bool Animator::IsInTransition() const { return fade_ != Fade::None; }

float Animator::playbackTime() const { return static_cast<float>(current_.time); }

// Takes seconds of clip time, not a normalized time, and ends a running fade. fresh lets an event
// exactly at the new time fire on the next Tick.
void Animator::setPlaybackTime(float seconds) {
  Sync();
  if (!active_) return;
  current_.time = current_.prevTime = std::max(0.f, seconds);
  current_.fresh = true;
  fade_ = Fade::None;
  ++generation_;
}

// ---- the frame ----

void Animator::Advance(Playback& p, double step) {
  // prevTime and time bound the stretch that FireEvents and Holds look at. Time is not wrapped, so
  // passes of a loop can be told apart.
  p.prevTime = p.time;
  p.time += step * active_->states()[static_cast<size_t>(p.state)].speed;
}

float Animator::ClipTime(const Playback& p) const {
  const auto& s = active_->states()[static_cast<size_t>(p.state)];
  return s.clip ? s.clip->SampleTime(p.time, s.loop) : 0.f;
}

void Animator::Sample(int state, float t, std::vector<PoseValue>& out) const {
  // Channels the clip has no curve for get their rest value instead of one left by the previous
  // state.
  binding_.SetRest(out);
  const auto& s = active_->states()[static_cast<size_t>(state)];
  if (!s.clip) return;
  const auto& curves = s.clip->curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    PoseValue& v = out[static_cast<size_t>(s.curveChannels[i])];
    if (curves[i].channel.property == AnimatedProperty::Sprite)
      v.sprite = curves[i].SampleSprite(t);
    else
      v.number = curves[i].Sample(t);
  }
}

void Animator::ApplyPose() {
  if (pose_.empty()) return;
  if (fade_ == Fade::None) {
    const float t = ClipTime(current_);
    // A held pose, such as that of a finished non-looping clip, is not sampled again, though it is
    // still written below.
    if (current_.state != sampledState_ || std::bit_cast<uint32_t>(t) != std::bit_cast<uint32_t>(sampledTime_)) {
      Sample(current_.state, t, pose_);
      sampledState_ = current_.state;
      sampledTime_ = t;
    }
  } else {
    // pose_ is about to hold a mix, so the cached sample must not be reused when the fade ends.
    sampledState_ = -1;
    Sample(current_.state, ClipTime(current_), to_);
    if (fade_ == Fade::FromState) Sample(source_.state, ClipTime(source_), from_);
    const std::vector<PoseValue>& from = fade_ == Fade::FromState ? from_ : snapshot_;
    // 0.05 s into a 0.2 s fade gives w = 0.25, so a channel going from 0 to 10 shows 2.5.
    // StartFade begins a fade only for a duration above 0, so the division holds.
    const float w = static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
    for (size_t i = 0; i < pose_.size(); ++i) {
      const PoseValue& a = from[i];
      const PoseValue& b = to_[i];
      pose_[i].number = a.number + (b.number - a.number) * w;
      // Sprites cannot blend: the incoming one shows from halfway.
      if (w >= 0.5f)
        pose_[i].sprite = b.sprite ? b.sprite : a.sprite;
      else
        pose_[i].sprite = a.sprite ? a.sprite : b.sprite;
    }
  }
  binding_.Write(pose_);
}

bool Animator::Alive(uint32_t generation, const AnimatorController* controller) const {
  return generation_ == generation && active_.get() == controller && isActiveAndEnabled();
}

void Animator::FireEvents(uint32_t generation) {
  // Only the current state fires events; source_ stays silent during a fade.
  const auto& s = active_->states()[static_cast<size_t>(current_.state)];
  const bool includeFrom = current_.fresh;
  // Cleared before the events run: an event that calls Play sets fresh on the new playback, and
  // clearing it afterwards would lose that state's event at its start.
  current_.fresh = false;
  if (!s.clip) return;
  const AnimatorController* controller = active_.get();
  SceneObject& target = object();
  s.clip->ForEachEventPassed(current_.prevTime, current_.time, s.loop, includeFrom, [&](const AnimationClip::Event& e) {
    AnimationEvents::Send(target, e.operation);
    // An event that changed the state, the controller or the
    // animator's enabled state ends this frame's events.
    return Alive(generation, controller);
  });
}

// All conditions must hold, and a transition with neither exit time nor conditions holds at once.
// from is null for any-state transitions, so one of those with an exit time never holds.
bool Animator::Holds(const AnimatorController::Transition& t, const Playback* from) const {
  if (t.hasExitTime) {
    if (!from) return false;
    const auto& s = active_->states()[static_cast<size_t>(from->state)];
    const double length = s.clipLength();
    // With e = 0.75, going from 0.70 to 0.80 moves floor(x - e) from -1 to 0, so a looping state's
    // exit is crossed; from 0.80 to 0.90 it stays 0, and the next crossing is at 1.75.
    const double prev = from->prevTime / length, cur = from->time / length, e = t.exitTime;
    // A looping state offers its exit point once a pass; a non-looping one from then on.
    const bool reached = s.loop ? std::floor(cur - e) > std::floor(prev - e) : cur >= e;
    if (!reached) return false;
  }
  using Mode = AnimatorController::ConditionMode;
  for (const auto& c : t.conditions) {
    const ParameterValue& v = params_[static_cast<size_t>(c.parameter)];
    const bool isInt = active_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
    bool ok = false;
    switch (c.mode) {
      case Mode::IsTrue:
      case Mode::TriggerSet:
        ok = v.flag;
        break;
      case Mode::IsFalse:
        ok = !v.flag;
        break;
      case Mode::Greater:
        ok = isInt ? v.integer > c.intThreshold : v.number > c.threshold;
        break;
      case Mode::Less:
        ok = isInt ? v.integer < c.intThreshold : v.number < c.threshold;
        break;
      case Mode::Equals:
        ok = isInt ? v.integer == c.intThreshold : v.number == c.threshold;
        break;
      case Mode::NotEquals:
        ok = isInt ? v.integer != c.intThreshold : v.number != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes at most one transition a call, any-state ones first, each list in its order. While a fade
// that is not interruptible runs, nothing is tested, so triggers set meanwhile stay set for later.
bool Animator::EvaluateTransitions() {
  if (fade_ != Fade::None && !fadeInterruptible_) return false;
  auto take = [&](const AnimatorController::Transition& t) {
    // Only the triggers of the transition taken are used up; others stay set.
    for (const auto& c : t.conditions)
      if (c.mode == AnimatorController::ConditionMode::TriggerSet)
        params_[static_cast<size_t>(c.parameter)].flag = false;
    StartFade(t.to, t.duration, t.offset, t.interruptible);
  };
  for (const auto& t : active_->anyStateTransitions()) {
    // Without this, an any-state transition whose condition stays true would keep restarting its
    // own target.
    if (!t.canTransitionToSelf && t.to == current_.state) continue;
    if (Holds(t, nullptr)) {
      take(t);
      return true;
    }
  }
  for (const auto& t : active_->states()[static_cast<size_t>(current_.state)].transitions)
    if (Holds(t, &current_)) {
      take(t);
      return true;
    }
  return false;
}

// Time moves first, then the pose is written, then events fire, so an operation sees the object as
// posed for this frame. Transitions come last and see the parameters those operations set.
void Animator::Tick(float deltaSeconds) {
  Adopt();
  if (!active_) return;
  if (!bound_) Bind();
  const double step = static_cast<double>(deltaSeconds) * std::max(speed, 0.f);
  if (!(step > 0)) return;  // a stopped clock freezes everything, transitions included
  const std::shared_ptr<const AnimatorController> keep = active_;  // an event may swap it out
  const uint32_t generation = generation_;

  Advance(current_, step);
  if (fade_ == Fade::FromState) Advance(source_, step);
  if (fade_ != Fade::None) {
    // Fade time runs on the animator's step alone; the states' own speeds do not change it.
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeDuration_) fade_ = Fade::None;
  }
  ApplyPose();
  FireEvents(generation);
  if (active_ != keep || !isActiveAndEnabled()) return;
  // Also true when an event called Play or CrossFade, so the new state's pose is written in this
  // frame as well.
  bool changed = generation_ != generation;
  if (EvaluateTransitions()) changed = true;
  if (changed) ApplyPose();  // a state entered this frame shows at once
}

}  // namespace bv
