/*
 * Computes easing curves and converts ease values to and from names and content JSON. EaseValue
 * settles the ends of the range itself and hands only progress strictly between 0 and 1 to Curve,
 * which picks the formula. One name table, indexed by enumerator number, serves EaseName and
 * ParseEase, and through them the JSON codec. No state is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

namespace bv {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // about 10 % overshoot
// InOutBack draws each half at half height. This larger constant overshoots by about 20 % before
// the halving, so about 10 % is left, as in OutBack.
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of the same steepness: each branch shifts t to the centre of its arc and adds the
// height of its lowest point. For t = 0.5 the second branch gives t of about -0.045, so 0.0156 +
// 0.75 = 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::Default:
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(kPi * t)) / 2;
    case Ease::InBack:
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      float u = 2 * t;
      if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      // Now runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of about
      // 1.1, past the end value.
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -std::exp2(20 * t - 10) * s / 2 : std::exp2(-20 * t + 10) * s / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a number that matches no enumerator; the same curve as Default.
  return t * (2 - t);
}

// The order must match the Ease enumerators, since the index is the ease's number. A name left out
// at the end would still compile and leave an empty entry.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Default",    "Linear",     "InQuad",       "OutQuad",   "InOutQuad", "InCubic",    "OutCubic",
    "InOutCubic", "InSine",     "OutSine",      "InOutSine", "InBack",    "OutBack",    "InOutBack",
    "InElastic",  "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce"};

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are pinned: the formulas round a little off 0 and 1 (Elastic, Back), and a
  // tween must land exactly.
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : std::string_view("Default");
}

// Needs an exact match, case included; out is untouched when nothing matches.
bool ParseEase(std::string_view name, Ease& out) {
  for (int i = 0; i < kEaseCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

// The number 3 and the name "OutQuad" give the same ease. 3.0 is refused, as it is not a JSON
// integer. On failure out keeps its value.
bool FieldCodec<Ease>::Read(Ease& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < 0 || v >= kEaseCount) {
      ctx.Error("ease number " + std::to_string(v) + " is out of range 0.." + std::to_string(kEaseCount - 1));
      return false;
    }
    out = static_cast<Ease>(v);
    return true;
  }
  if (j.is_string()) {
    if (ParseEase(j.get<std::string>(), out)) return true;
    ctx.Error("unknown ease '" + j.get<std::string>() + "'");
    return false;
  }
  ctx.Error(std::string("expected an ease name or number, found ") + j.type_name());
  return false;
}

nlohmann::json FieldCodec<Ease>::Write(const Ease& v) { return std::string(EaseName(v)); }

}  // namespace bv
