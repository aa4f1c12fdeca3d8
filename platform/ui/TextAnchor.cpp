/*
 * Splits an anchor's number into column and row for its fractions, and reads and writes its JSON
 * name through shared enum helpers.
 */
#include "platform/ui/TextAnchor.h"

#include <array>

#include "platform/ui/EnumCodec.h"

namespace bv {
namespace {
// Same order as TextAnchor's values, 0 to 8.
constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
}

Vector2 AnchorFraction(TextAnchor anchor) {
  int i = static_cast<int>(anchor);
  // A value outside the enum counts as UpperLeft.
  if (i < 0 || i > 8) i = 0;
  // LowerCenter is 7: column 1 gives x 0.5, row 2 gives y 0.
  return {static_cast<float>(i % 3) * 0.5f, 1.f - static_cast<float>(i / 3) * 0.5f};
}

bool FieldCodec<TextAnchor>::Read(TextAnchor& out, const nlohmann::json& j, BindContext& ctx) {
  return ui_detail::ReadEnum(out, j, ctx, kNames, "an alignment");
}

nlohmann::json FieldCodec<TextAnchor>::Write(const TextAnchor& v) { return ui_detail::WriteEnum(v, kNames); }

}  // namespace bv
