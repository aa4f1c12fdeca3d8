/*
 * Turns controller JSON into an AnimatorController in which names have become indexes, and hashes
 * names into the ids used for lookup. Parse drives a ControllerParser through a fixed order:
 * parameters, clips, state names, full states, any-state transitions, default state. Each step
 * looks up names that earlier steps collected, so the order matters. Checks report through the
 * reader's Fail, and the code after each call counts on it not returning; Parse catches the
 * Failure and hands back its message. Last, Parse merges the curve channels of the clips used by
 * states into one list.
 */
#include "platform/anim/AnimatorController.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationContentReader.h"

namespace bv {
namespace {

using R = AnimationContentReader;
using Json = nlohmann::json;

}  // namespace

const char* ParameterTypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  // Reached only for a value outside the enumerators. With no default label above, compilers that
  // check switches can point out a missing case.
  return "?";
}

namespace {

// Holds what one Parse call needs. The output lists belong to the controller and are passed in;
// only the clip table is kept here between steps, so Clips must run before States.
class ControllerParser {
 public:
  ControllerParser(const R& reader, const AnimatorController::ClipLoader& loadClip) : r_(reader), loadClip_(loadClip) {}

  // A missing list leaves out empty, and then a condition on a parameter name fails in Condition.
  void Parameters(const Json& root, std::vector<AnimatorController::Parameter>& out) {
    const Json* list = r_.Find(root, "parameters");
    if (!list) return;
    if (!list->is_array()) r_.Fail("parameters", "expected a list");
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& pj = (*list)[i];
      std::string place = R::Index("parameters", i);
      r_.CheckObject(pj, place, {"name", "type", "default"});
      AnimatorController::Parameter p;
      p.name = r_.String(r_.Require(pj, "name", place), R::Join(place, "name"));
      if (p.name.empty()) r_.Fail(R::Join(place, "name"), "a parameter needs a name");
      p.id = AnimatorController::HashName(p.name);
      // Compares ids, not names: FindParameter returns the first match, so a second name with the
      // same hash could never be reached by id. The message tells a repeated name from a
      // collision.
      for (const auto& other : out)
        if (other.id == p.id)
          r_.Fail(place, other.name == p.name ? "a second parameter named '" + p.name + "'"
                                              : "'" + p.name + "' has the same id as '" + other.name + "'");
      std::string type = r_.String(r_.Require(pj, "type", place), R::Join(place, "type"));
      const Json* def = r_.Find(pj, "default");
      std::string dp = R::Join(place, "default");
      if (type == "bool") {
        p.type = AnimatorParameterType::Bool;
        // Without a default the member initialisers stand: false here, 0 for float and int.
        if (def) {
          if (!def->is_boolean()) r_.Fail(dp, "expected a boolean");
          p.defaultBool = def->get<bool>();
        }
      } else if (type == "float") {
        p.type = AnimatorParameterType::Float;
        if (def) p.defaultFloat = r_.Number(*def, dp);
      } else if (type == "int") {
        p.type = AnimatorParameterType::Int;
        if (def) p.defaultInt = r_.Integer(*def, dp);
      } else if (type == "trigger") {
        p.type = AnimatorParameterType::Trigger;
        if (def) r_.Fail(dp, "a trigger has no default");
      } else {
        r_.Fail(R::Join(place, "type"), "unknown parameter type '" + type + "' (bool, float, int, trigger)");
      }
      out.push_back(std::move(p));
    }
  }

  // Fills the table that States looks clips up in. A string value is a path for the loader;
  // anything else is parsed as an inline clip.
  void Clips(const Json& root) {
    const Json* clips = r_.Find(root, "clips");
    if (!clips) return;
    if (!clips->is_object()) r_.Fail("clips", "expected an object of named clips");
    for (auto it = clips->begin(); it != clips->end(); ++it) {
      std::string place = R::Join("clips", it.key().c_str());
      if (it->is_string()) {
        std::string error;
        // Calling an empty std::function throws bad_function_call, so it is tested first, and
        // tested again below to choose the message.
        auto clip = loadClip_ ? loadClip_(it->get<std::string>(), error) : nullptr;
        if (!clip) r_.Fail(place, loadClip_ ? error : "clip files cannot be loaded here");
        clips_[it.key()] = std::move(clip);
      } else {
        clips_[it.key()] = AnimationClip::Parse(*it, r_, place);
      }
    }
  }

  // First pass over the states: names and hashes only. All names must exist before transitions are
  // read, because states[0] may lead to states[1] or later.
  void StateNames(const Json& root, std::vector<AnimatorController::State>& states) {
    const Json& list = r_.Require(root, "states", "");
    if (!list.is_array() || list.empty()) r_.Fail("states", "expected a non-empty list of states");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& sj = list[i];
      std::string place = R::Index("states", i);
      r_.CheckObject(sj, place, {"name", "clip", "speed", "loop", "transitions"});
      AnimatorController::State s;
      s.name = r_.String(r_.Require(sj, "name", place), R::Join(place, "name"));
      if (s.name.empty()) r_.Fail(R::Join(place, "name"), "a state needs a name");
      s.nameHash = AnimatorController::HashName(s.name);
      for (const auto& other : states)
        if (other.nameHash == s.nameHash)
          r_.Fail(place, other.name == s.name ? "a second state named '" + s.name + "'"
                                              : "'" + s.name + "' has the same id as '" + other.name + "'");
      states.push_back(std::move(s));
    }
  }

  // Second pass: fills in the entries StateNames made. Entry i of the JSON list belongs to
  // states[i], so nothing may be inserted, dropped or reordered in between.
  void States(const Json& root, std::vector<AnimatorController::State>& states,
              const std::vector<AnimatorController::Parameter>& params) {
    // Indexing a const JSON object needs the key to exist; StateNames has already required it.
    const Json& list = root["states"];
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& sj = list[i];
      std::string place = R::Index("states", i);
      auto& s = states[i];
      // A missing or null clip leaves s.clip empty. States naming the same clip share one object.
      if (const Json* clip = r_.Find(sj, "clip"); clip && !clip->is_null()) {
        std::string name = r_.String(*clip, R::Join(place, "clip"));
        auto found = clips_.find(name);
        if (found == clips_.end()) r_.Fail(R::Join(place, "clip"), "no clip named '" + name + "' in \"clips\"");
        s.clip = found->second;
      }
      s.speed = r_.NumberOr(sj, "speed", 1.f, place);
      // Zero is accepted: State::length() then returns the clip length instead of dividing by the
      // speed.
      if (s.speed < 0) r_.Fail(R::Join(place, "speed"), "a state's speed must not be negative");
      s.loop = r_.BoolOr(sj, "loop", true, place);
      if (const Json* ts = r_.Find(sj, "transitions"))
        Transitions(*ts, R::Join(place, "transitions"), false, states, params, s.transitions);
    }
  }

  // Serves both a state's own list and the any-state list. When called from States, out lies
  // inside an element of states; appending to it does not move that element, so both references
  // stay valid.
  void Transitions(const Json& list, const std::string& place, bool anyState,
                   const std::vector<AnimatorController::State>& states,
                   const std::vector<AnimatorController::Parameter>& params,
                   std::vector<AnimatorController::Transition>& out) {
    if (!list.is_array()) r_.Fail(place, "expected a list of transitions");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& tj = list[i];
      std::string tp = R::Index(place, i);
      // An exit time is measured in the state being left, which an any-state transition does not
      // fix, so that key is listed only for a state's own transitions.
      if (anyState)
        r_.CheckObject(tj, tp, {"to", "conditions", "duration", "offset", "interruptible", "canTransitionToSelf"});
      else
        r_.CheckObject(tj, tp, {"to", "conditions", "exitTime", "duration", "offset", "interruptible"});
      AnimatorController::Transition t;
      std::string to = r_.String(r_.Require(tj, "to", tp), R::Join(tp, "to"));
      // The member's initial 0 is a valid index, so -1 has to mark "not found".
      t.to = -1;
      for (size_t s = 0; s < states.size(); ++s)
        if (states[s].name == to) t.to = static_cast<int>(s);
      if (t.to < 0) r_.Fail(R::Join(tp, "to"), "no state named '" + to + "'");
      // hasExitTime keeps an exit time of 0 apart from none at all; null counts as none.
      if (const Json* e = r_.Find(tj, "exitTime"); e && !e->is_null()) {
        t.hasExitTime = true;
        t.exitTime = r_.Number(*e, R::Join(tp, "exitTime"));
        if (t.exitTime < 0) r_.Fail(R::Join(tp, "exitTime"), "exit time must not be negative");
      }
      t.duration = r_.NumberOr(tj, "duration", 0.f, tp);
      if (t.duration < 0) r_.Fail(R::Join(tp, "duration"), "duration must not be negative");
      t.offset = r_.NumberOr(tj, "offset", 0.f, tp);
      if (t.offset < 0) r_.Fail(R::Join(tp, "offset"), "offset must not be negative");
      t.interruptible = r_.BoolOr(tj, "interruptible", false, tp);
      t.canTransitionToSelf = r_.BoolOr(tj, "canTransitionToSelf", false, tp);
      if (const Json* cs = r_.Find(tj, "conditions")) {
        std::string cp = R::Join(tp, "conditions");
        if (!cs->is_array()) r_.Fail(cp, "expected a list of conditions");
        for (size_t c = 0; c < cs->size(); ++c) t.conditions.push_back(Condition((*cs)[c], R::Index(cp, c), params));
      }
      // With neither there would be nothing to wait for. An any-state transition has no exit time,
      // so for it this demands conditions.
      if (t.conditions.empty() && !t.hasExitTime)
        r_.Fail(tp, anyState ? "an any-state transition needs conditions"
                             : "a transition needs conditions or an exit time");
      out.push_back(std::move(t));
    }
  }

  // The parameter's type decides which operators are allowed and which threshold is filled. For a
  // float parameter at index 2, "greater": 0.5 gives parameter 2, mode Greater, threshold 0.5.
  AnimatorController::Condition Condition(const Json& cj, const std::string& place,
                                          const std::vector<AnimatorController::Parameter>& params) {
    using Mode = AnimatorController::ConditionMode;
    r_.CheckObject(cj, place, {"parameter", "equals", "notEquals", "greater", "less"});
    std::string name = r_.String(r_.Require(cj, "parameter", place), R::Join(place, "parameter"));
    AnimatorController::Condition c;
    c.parameter = -1;
    for (size_t p = 0; p < params.size(); ++p)
      if (params[p].name == name) c.parameter = static_cast<int>(p);
    if (c.parameter < 0) r_.Fail(R::Join(place, "parameter"), "no parameter named '" + name + "'");
    const auto type = params[static_cast<size_t>(c.parameter)].type;
    const char* op = nullptr;
    // Looks at all four keys without stopping at the first, so that a second operator is noticed.
    for (const char* key : {"equals", "notEquals", "greater", "less"})
      if (r_.Find(cj, key)) {
        if (op) r_.Fail(place, "a condition takes one of equals, notEquals, greater, less");
        op = key;
      }
    const std::string what = std::string("'") + name + "' is a " + ParameterTypeName(type);
    if (type == AnimatorParameterType::Trigger) {
      if (op) r_.Fail(place, what + ": its condition is only that it is set");
      c.mode = Mode::TriggerSet;
      return c;
    }
    if (!op) r_.Fail(place, what + ": say equals, notEquals, greater or less");
    // op is one of the keys found above, so the const lookup has an entry to return.
    const Json& v = cj[op];
    const std::string vp = R::Join(place, op);
    const std::string sop = op;
    if (type == AnimatorParameterType::Bool) {
      if (sop != "equals" && sop != "notEquals") r_.Fail(place, what + ": compare it with equals or notEquals");
      if (!v.is_boolean()) r_.Fail(vp, "expected a boolean");
      // Folds operator and value into one mode: equals true and notEquals false give IsTrue,
      // equals false and notEquals true give IsFalse.
      c.mode = (v.get<bool>() == (sop == "equals")) ? Mode::IsTrue : Mode::IsFalse;
      return c;
    }
    c.mode = sop == "equals"      ? Mode::Equals
             : sop == "notEquals" ? Mode::NotEquals
             : sop == "greater"   ? Mode::Greater
                                  : Mode::Less;
    // Integers keep their own field because a float cannot hold every int: 16777217 would round to
    // 16777216.
    if (type == AnimatorParameterType::Int)
      c.intThreshold = r_.Integer(v, vp);
    else
      c.threshold = r_.Number(v, vp);
    return c;
  }

 private:
  // Both references are borrowed from Parse, whose reader and loader outlive the parser.
  const R& r_;
  const AnimatorController::ClipLoader& loadClip_;
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace

int AnimatorController::HashName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    // char may be signed. Without the cast a byte such as 0xE9 could be sign-extended and flip the
    // upper 24 bits, giving different ids on different platforms.
    h ^= static_cast<unsigned char>(c);
    // Unsigned overflow wraps modulo 2^32, which the hash relies on.
    h *= 16777619u;
  }
  // Hashes from 2^31 up become negative ints, so a negative id is an ordinary one.
  return static_cast<int>(h);
}

// Parse refuses two states with one hash, so the first match is the only one.
int AnimatorController::FindState(int nameHash) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// On failure returns nullptr with error set, and the half-built controller is dropped; on success
// error is left alone. Exceptions other than R::Failure pass through to the caller.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& json,
                                                                    const std::string& source,
                                                                    const ClipLoader& loadClip, std::string& error) {
  R reader(source);
  try {
    reader.CheckObject(json, "", {"parameters", "clips", "states", "anyState", "defaultState"});
    auto c = std::make_shared<AnimatorController>();
    c->source_ = source;
    ControllerParser parser(reader, loadClip);
    parser.Parameters(json, c->parameters_);
    // Kept in the order of parameters_, because FindParameter searches these ids and returns the
    // position as a parameter index.
    for (const Parameter& p : c->parameters_) c->parameterIds_.push_back(p.id);
    parser.Clips(json);
    parser.StateNames(json, c->states_);
    parser.States(json, c->states_, c->parameters_);
    if (const nlohmann::json* any = reader.Find(json, "anyState"))
      parser.Transitions(*any, "anyState", true, c->states_, c->parameters_, c->anyState_);
    // Without this key defaultState_ stays 0, the first state; StateNames has made sure there is
    // one.
    if (const nlohmann::json* def = reader.Find(json, "defaultState")) {
      int index = c->FindState(HashName(reader.String(*def, "defaultState")));
      // A matching hash is not proof of a matching name, since an unknown name can collide with a
      // real state's, so the names are compared too.
      if (index < 0 || c->states_[static_cast<size_t>(index)].name != def->get<std::string>())
        reader.Fail("defaultState", "no state named '" + def->get<std::string>() + "'");
      c->defaultState_ = index;
    }
    // One channel per distinct (path, property) over all clips, so a cross-fade lerps matching values.
    for (State& s : c->states_) {
      if (!s.clip) continue;
      for (const AnimationClip::Curve& curve : s.clip->curves()) {
        int found = -1;
        for (size_t i = 0; i < c->channels_.size(); ++i)
          if (c->channels_[i] == curve.channel) found = static_cast<int>(i);
        // The first clip to use a channel adds it. If one state's clip drives A and B and the next
        // drives B and C, the channels become A, B, C and the states get {0, 1} and {1, 2}.
        if (found < 0) {
          found = static_cast<int>(c->channels_.size());
          c->channels_.push_back(curve.channel);
        }
        // One entry per curve, in curve order, also for channels already known: position i must
        // stand for curve i.
        s.curveChannels.push_back(found);
      }
    }
    return c;
  } catch (const R::Failure& f) {
    error = f.message;
    return nullptr;
  }
}

}  // namespace bv
