/*
 * Turns a clip's JSON into an immutable AnimationClip and maps running playback time to a time
 * inside the clip. The throwing Parse does the work in one pass: length first, because key and
 * event times are checked against it, then curves, then events. The other Parse wraps it with a
 * reader of its own and turns a Failure into a null result with a message. A problem ends the
 * parse at once, so callers get a complete clip or none.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationContentReader.h"

namespace bv {
namespace {

// Maps a property name from content to its enum value by exact, case-sensitive match. Both
// "rotation" and "rotation.z" give RotationZ, and an unknown name leaves out untouched.
bool PropertyFromName(const std::string& name, AnimatedProperty& out) {
  static const struct {
    const char* name;
    AnimatedProperty property;
  } kNames[] = {{"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
                {"rotation.z", AnimatedProperty::RotationZ}, {"rotation", AnimatedProperty::RotationZ},
                {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
                {"sprite", AnimatedProperty::Sprite},        {"opacity", AnimatedProperty::Opacity}};
  for (const auto& n : kNames)
    if (name == n.name) {
      out = n.property;
      return true;
    }
  return false;
}

}  // namespace

// Playback time keeps growing over a looping clip's passes, so it arrives as a double and is
// narrowed after wrapping. With a length of 2, t = 5 gives 1 when looping and 2 when not; t = 2
// looping gives 0, the start of the next pass.
float AnimationClip::SampleTime(double t, bool loop) const {
  if (t <= 0) return 0;
  if (loop) return static_cast<float>(std::fmod(t, static_cast<double>(length_)));
  return t >= length_ ? length_ : static_cast<float>(t);
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const nlohmann::json& json, const std::string& source,
                                                          std::string& error) {
  AnimationContentReader reader(source);
  try {
    return Parse(json, reader, "");
  } catch (const AnimationContentReader::Failure& f) {
    error = f.message;
    return nullptr;
  }
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const nlohmann::json& json,
                                                          const AnimationContentReader& reader,
                                                          const std::string& place) {
  using R = AnimationContentReader;
  reader.CheckObject(json, place, {"length", "curves", "events"});
  auto clip = std::make_shared<AnimationClip>();
  clip->source_ = place.empty() ? reader.source() : reader.source() + ": " + place;
  clip->length_ = reader.Number(reader.Require(json, "length", place), R::Join(place, "length"));
  // SampleTime and ForEachEventPassed divide by the length, so zero must not get through.
  if (clip->length_ <= 0) reader.Fail(R::Join(place, "length"), "a clip's length must be greater than 0");
  const float length = clip->length_;
  // Tolerance at the very end of the clip. With a length of 2 it is 0.00002, so a key at 2.00001
  // is accepted and stored as 2, while 2.001 fails.
  const float slack = length * 1e-5f;

  if (const nlohmann::json* curves = reader.Find(json, "curves")) {
    std::string listPlace = R::Join(place, "curves");
    if (!curves->is_array()) reader.Fail(listPlace, "expected a list of curves");
    for (size_t ci = 0; ci < curves->size(); ++ci) {
      const nlohmann::json& cj = (*curves)[ci];
      std::string cp = R::Index(listPlace, ci);
      reader.CheckObject(cj, cp, {"path", "property", "step", "keys"});
      Curve curve;
      if (const nlohmann::json* path = reader.Find(cj, "path"))
        curve.channel.path = reader.String(*path, R::Join(cp, "path"));
      std::string property = reader.String(reader.Require(cj, "property", cp), R::Join(cp, "property"));
      if (!PropertyFromName(property, curve.channel.property))
        reader.Fail(R::Join(cp, "property"),
                    "unknown property '" + property +
                        "' (position.x, position.y, rotation.z, scale.x, scale.y, sprite, opacity)");
      // Compared after the name became an enum value, so a "rotation" curve clashes with a
      // "rotation.z" curve on the same path.
      for (const Curve& other : clip->curves_)
        if (other.channel == curve.channel)
          reader.Fail(cp, "a second curve for '" + property + "' of '" + curve.channel.path + "'");
      const bool sprite = curve.channel.property == AnimatedProperty::Sprite;
      // Sprite names cannot be interpolated, so a sprite curve is stepped whatever its "step"
      // says; the short-circuit then leaves that value unread.
      curve.step = sprite || reader.BoolOr(cj, "step", false, cp);
      const nlohmann::json& keys = reader.Require(cj, "keys", cp);
      std::string kp = R::Join(cp, "keys");
      if (!keys.is_array() || keys.empty()) reader.Fail(kp, "expected a non-empty list of [time, value] keys");
      for (size_t ki = 0; ki < keys.size(); ++ki) {
        const nlohmann::json& kj = keys[ki];
        std::string here = R::Index(kp, ki);
        if (!kj.is_array() || kj.size() != 2) reader.Fail(here, "expected [time, value]");
        float t = reader.Number(kj[0], here);
        if (t < 0 || t > length + slack) reader.Fail(here, "key time outside the clip's length");
        // Keys are not sorted here, unlike the events below: the file must already list them in
        // ascending order, as KeyAt's binary search needs.
        if (!curve.times.empty() && t <= curve.times.back()) reader.Fail(here, "key times must increase");
        curve.times.push_back(std::min(t, length));
        // Either sprites or values is filled, with one entry per key, so an index into times also
        // fits the filled list.
        if (sprite)
          curve.sprites.push_back(reader.String(kj[1], here));
        else
          curve.values.push_back(reader.Number(kj[1], here));
      }
      // The interpolation a + (b - a) * u gives back a itself when b == a, except for a = -0,
      // which comes out +0 between keys; so only curves of one value other than -0 are constant.
      curve.constant = !curve.values.empty() && !(curve.values[0] == 0 && std::signbit(curve.values[0])) &&
                       std::all_of(curve.values.begin(), curve.values.end(), [&](float v) {
                         return std::bit_cast<uint32_t>(v) == std::bit_cast<uint32_t>(curve.values[0]);
                       });
      clip->curves_.push_back(std::move(curve));
    }
  }

  if (const nlohmann::json* events = reader.Find(json, "events")) {
    std::string listPlace = R::Join(place, "events");
    if (!events->is_array()) reader.Fail(listPlace, "expected a list of events");
    for (size_t ei = 0; ei < events->size(); ++ei) {
      const nlohmann::json& ej = (*events)[ei];
      std::string ep = R::Index(listPlace, ei);
      reader.CheckObject(ej, ep, {"time", "operation"});
      Event e;
      e.time = reader.Number(reader.Require(ej, "time", ep), R::Join(ep, "time"));
      if (e.time < 0 || e.time > length + slack)
        reader.Fail(R::Join(ep, "time"), "event time outside the clip's length");
      e.time = std::min(e.time, length);
      e.operation = reader.String(reader.Require(ej, "operation", ep), R::Join(ep, "operation"));
      if (e.operation.empty()) reader.Fail(R::Join(ep, "operation"), "an event needs an operation name");
      clip->events_.push_back(std::move(e));
    }
    // Events may come in any order in the file; ones at the same time keep the file's order and
    // fire in it.
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
  }
  return clip;
}

}  // namespace bv
