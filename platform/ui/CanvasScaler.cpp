/*
 * Binds the scaler's settings to content and turns a screen size into one scale.
 * ComputeScaleFactor changes no field: the mode decides whether scaleFactor or the two screen
 * ratios give the result, and both ways end in the same check.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/ui/EnumCodec.h"

namespace bv {
namespace {
// Indexed by the enumerator's value, so the order must follow CanvasScaleMode.
constexpr std::array<std::string_view, 2> kModes = {"ConstantPixelSize", "ScaleWithScreenSize"};
}

BV_DEFINE_COMPONENT(CanvasScaler)

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.Field("referenceResolution", &CanvasScaler::referenceResolution);
  t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  t.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

bool FieldCodec<CanvasScaleMode>::Read(CanvasScaleMode& out, const nlohmann::json& j, BindContext& ctx) {
  return ui_detail::ReadEnum(out, j, ctx, kModes, "a scale mode");
}
nlohmann::json FieldCodec<CanvasScaleMode>::Write(const CanvasScaleMode& v) { return ui_detail::WriteEnum(v, kModes); }

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  // Bad settings or an empty screen fall back to 1 rather than a zero or infinite scale.
  auto safe = [](float s) { return std::isfinite(s) && s > 1e-4f ? s : 1.f; };
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return safe(scaleFactor);
  // Written as !(x > 0) so that a NaN takes the fallback too.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screenWidth > 0) || !(screenHeight > 0))
    return 1;
  float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  float logWidth = std::log2(screenWidth / referenceResolution.x);
  float logHeight = std::log2(screenHeight / referenceResolution.y);
  // Blending logarithms multiplies ratios: 1600x600 against 800x600 has logs 1 and 0, so match 0.5
  // gives 2^0.5, about 1.41.
  return safe(std::exp2(logWidth + (logHeight - logWidth) * match));
}

}  // namespace bv
