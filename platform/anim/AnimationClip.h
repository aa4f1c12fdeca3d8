#pragma once
// One clip: a length, keyframed curves on objects below the animated object, and named events.
// Clips are immutable once parsed and shared between every animator that plays them.
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace bv {

class AnimationContentReader;

enum class AnimatedProperty : uint8_t { PositionX, PositionY, RotationZ, ScaleX, ScaleY, Sprite, Opacity };

// What a curve drives: a property of the object at a path relative to the animated object
// ("" is the object itself, "arm_l", "leg_r/shin").
struct AnimationChannel {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  bool operator==(const AnimationChannel&) const = default;
};

class AnimationClip {
 public:
  struct Curve {
    AnimationChannel channel;
    bool step = false;                 // hold each key's value until the next key
    bool constant = false;             // every key holds the same value: Sample skips the search
    std::vector<float> times;          // ascending
    std::vector<float> values;         // numeric properties
    std::vector<std::string> sprites;  // the sprite property (always stepped)

    float Sample(float t) const;
    const std::string* SampleSprite(float t) const { return sprites.empty() ? nullptr : &sprites[KeyAt(t)]; }
    // Index of the last key at or before t (0 before the first key).
    size_t KeyAt(float t) const;
  };
  struct Event {
    float time = 0;
    std::string operation;
  };

  // source names the file (and place) for messages. nullptr with error set on bad content.
  static std::shared_ptr<const AnimationClip> Parse(const nlohmann::json& json, const std::string& source,
                                                    std::string& error);
  // For the controller parser: throws AnimationContentReader::Failure.
  static std::shared_ptr<const AnimationClip> Parse(const nlohmann::json& json, const AnimationContentReader& reader,
                                                    const std::string& place);

  float length() const { return length_; }
  const std::vector<Curve>& curves() const { return curves_; }
  const std::vector<Event>& events() const { return events_; }  // by time
  const std::string& source() const { return source_; }

  // Where a playback at continuous clip time t samples: looping clips wrap, others hold the end.
  float SampleTime(double t, bool loop) const;

  // Calls fn(event) for every event passed when playback goes from `from` to `to` (continuous clip
  // time: a looping clip's pass k covers [k * length, (k + 1) * length]). An event exactly at
  // `from` counts only when includeFrom, so a pass boundary is never counted twice. Stops and
  // returns false as soon as fn returns false.
  template <typename Fn>
  bool ForEachEventPassed(double from, double to, bool loop, bool includeFrom, Fn&& fn) const;

 private:
  // A frame longer than this many passes of a tiny looping clip fires only the last ones.
  static constexpr int64_t kMaxPassesPerAdvance = 16;
  float length_ = 0;
  std::vector<Curve> curves_;
  std::vector<Event> events_;
  std::string source_;
};

// Every curve of every animated bone is sampled every frame, so these two are inline.
inline size_t AnimationClip::Curve::KeyAt(float t) const {
  // The binary search of std::upper_bound without its branches: the keys left of the cut are
  // those !(t < time), as upper_bound has them, so a t past every key (or NaN) finds the last.
  const float* first = times.data();
  size_t n = times.size();
  while (n > 1) {
    const size_t half = n / 2;
    first = t < first[half] ? first : first + half;
    n -= half;
  }
  return static_cast<size_t>(first - times.data());
}

inline float AnimationClip::Curve::Sample(float t) const {
  if (values.empty()) return 0;
  if (constant) return values[0];
  size_t i = KeyAt(t);
  if (step || i + 1 >= times.size() || t <= times[i]) return values[i];
  float span = times[i + 1] - times[i];
  float u = span > 0 ? (t - times[i]) / span : 1.f;
  return values[i] + (values[i + 1] - values[i]) * u;
}

template <typename Fn>
bool AnimationClip::ForEachEventPassed(double from, double to, bool loop, bool includeFrom, Fn&& fn) const {
  if (events_.empty() || to < from) return true;
  auto passed = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
  if (!loop) {
    for (const Event& e : events_)
      if (passed(e.time) && !fn(e)) return false;
    return true;
  }
  const double length = length_;
  auto first = static_cast<int64_t>(std::floor(from / length));
  auto last = static_cast<int64_t>(std::floor(to / length));
  if (first < 0) first = 0;
  if (last - first > kMaxPassesPerAdvance) first = last - kMaxPassesPerAdvance;
  for (int64_t k = first; k <= last; ++k)
    for (const Event& e : events_)
      if (passed(static_cast<double>(k) * length + e.time) && !fn(e)) return false;
  return true;
}

}  // namespace bv
