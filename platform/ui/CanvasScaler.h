#pragma once
// How big a canvas unit is on the screen. ScaleWithScreenSize blends the width and height ratios
// of the screen to the reference resolution logarithmically (0 follows the width, 1 the height,
// 0.5 halfway, so a screen twice as wide and half as high keeps scale 1); ConstantPixelSize uses
// scaleFactor as it is.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace bv {

enum class CanvasScaleMode {
  ConstantPixelSize = 0,
  ScaleWithScreenSize = 1,
};

class CanvasScaler : public Component {
  BV_COMPONENT(CanvasScaler)
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;  // 0..1
  float scaleFactor = 1;         // ConstantPixelSize

  // For a screen of this many output pixels; always positive.
  float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

template <>
struct FieldCodec<CanvasScaleMode> {
  static bool Read(CanvasScaleMode& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const CanvasScaleMode& v);
};

}  // namespace bv
