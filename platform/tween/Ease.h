#pragma once
// Ease curves: map the progress of one play, 0 to 1, to the share of the change applied.
// Every curve returns exactly 0 at 0 and exactly 1 at 1, so a tween lands on its end value.
// Back and Elastic overshoot in between.
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace bv {

// Default (0) is what a zero-initialised setting means: the library's default curve, OutQuad.
// Content names an ease by its enumerator name ("OutQuad") or by its number.
enum class Ease {
  Default = 0,
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t outside [0, 1] is clamped; an unknown value reads as the default curve.
float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

template <>
struct FieldCodec<Ease> {
  static bool Read(Ease& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const Ease& v);
};

}  // namespace bv
