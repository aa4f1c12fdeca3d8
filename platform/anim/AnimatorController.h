#pragma once
// An animation state machine as loaded from a controller file: parameters with defaults, states
// playing clips, transitions between them and the union of the channels its clips drive.
// Immutable once parsed; each Animator keeps its own parameter values and playback.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace bv {

enum class AnimatorParameterType : uint8_t { Bool, Float, Int, Trigger };
// "bool", "float", "int" or "trigger", as controller files and messages spell them.
const char* ParameterTypeName(AnimatorParameterType type);

class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    int id = 0;  // HashName(name)
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
  };
  enum class ConditionMode : uint8_t { IsTrue, IsFalse, TriggerSet, Greater, Less, Equals, NotEquals };
  struct Condition {
    int parameter = 0;  // index into parameters()
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0;
    int intThreshold = 0;
  };
  struct Transition {
    int to = 0;  // index into states()
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalised time of the state it leaves
    float duration = 0;  // seconds of animator time
    float offset = 0;    // normalised time the destination starts at
    bool interruptible = false;
    bool canTransitionToSelf = false;  // any-state transitions only
  };
  struct State {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state poses at rest
    float speed = 1;
    bool loop = true;
    std::vector<Transition> transitions;
    std::vector<int> curveChannels;  // clip curve i drives channels()[curveChannels[i]]

    float clipLength() const { return clip ? clip->length() : kEmptyStateLength; }
    // Seconds one pass takes at animator speed 1.
    float length() const { return speed > 0 ? clipLength() / speed : clipLength(); }
  };
  // A state without a clip still runs a clock for exit times and normalised time.
  static constexpr float kEmptyStateLength = 1.f;

  // Loads a clip file referenced by path; nullptr with error set when it fails.
  using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path, std::string& error)>;

  // source names the file for messages; loadClip may be empty when every clip is inline.
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& json, const std::string& source,
                                                         const ClipLoader& loadClip, std::string& error);

  // FNV-1a, 32 bits: stable across runs and platforms, so ids can be computed once at start.
  static int HashName(std::string_view name);

  const std::string& source() const { return source_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& anyStateTransitions() const { return anyState_; }
  const std::vector<AnimationChannel>& channels() const { return channels_; }
  int defaultState() const { return defaultState_; }
  int FindParameter(int id) const;  // index or -1
  int FindState(int nameHash) const;

 private:
  std::string source_;
  std::vector<Parameter> parameters_;
  std::vector<int> parameterIds_;  // parameters_[i].id side by side: every parameter setter searches them
  std::vector<State> states_;
  std::vector<Transition> anyState_;
  std::vector<AnimationChannel> channels_;
  int defaultState_ = 0;
};

inline int AnimatorController::FindParameter(int id) const {
  for (size_t i = 0; i < parameterIds_.size(); ++i)
    if (parameterIds_[i] == id) return static_cast<int>(i);
  return -1;
}

}  // namespace bv
