#pragma once
// Space kept free inside a layout group's rectangle, in canvas units.
#include "platform/core/TypeRegistry.h"

namespace bv {

struct RectPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectPadding&) const = default;
};

// {"left":..,"right":..,"top":..,"bottom":..} (missing sides 0), [left, right, top, bottom], or
// one number for every side.
template <>
struct FieldCodec<RectPadding> {
  static bool Read(RectPadding& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const RectPadding& v);
};

}  // namespace bv
