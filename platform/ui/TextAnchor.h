#pragma once
// Where text sits in its rectangle, and where a layout group puts its children: rows upper,
// middle, lower; columns left, center, right.
#include "platform/core/TypeRegistry.h"
#include "platform/core/Vector.h"

namespace bv {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// x: 0 left, 0.5 centre, 1 right; y: 0 lower, 0.5 middle, 1 upper (the layout's y points up).
Vector2 AnchorFraction(TextAnchor anchor);

template <>
struct FieldCodec<TextAnchor> {
  static bool Read(TextAnchor& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const TextAnchor& v);
};

}  // namespace bv
