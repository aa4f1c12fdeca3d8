/*
 * Reads a parallax orientation from a JSON name or integer and writes it back as a name; bad input
 * is reported through the context and leaves `out` untouched.
 */
#include "game/camera/ParallaxOrientation.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bv {
namespace {
// Indexed by enum value, so the order must follow ParallaxOrientation.
constexpr std::array<std::string_view, 3> kNames = {"CanMoveVertical", "CanMoveHorizontal", "Both"};
}

bool FieldCodec<ParallaxOrientation>::Read(ParallaxOrientation& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    // Tested in 64 bits before the cast, so a large number is refused instead of being narrowed
    // into range: 2 gives Both, 3 and -1 fail.
    if (v < 0 || v >= static_cast<int64_t>(kNames.size())) {
      ctx.Error("parallax orientation " + std::to_string(v) + " is out of range 0..2");
      return false;
    }
    out = static_cast<ParallaxOrientation>(v);
    return true;
  }
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    for (size_t i = 0; i < kNames.size(); ++i)
      if (kNames[i] == name) {
        out = static_cast<ParallaxOrientation>(i);
        return true;
      }
    ctx.Error("unknown parallax orientation '" + name + "'");
    return false;
  }
  ctx.Error(std::string("expected a parallax orientation name or number, found ") + j.type_name());
  return false;
}

nlohmann::json FieldCodec<ParallaxOrientation>::Write(const ParallaxOrientation& v) {
  auto i = static_cast<size_t>(v);
  return std::string(i < kNames.size() ? kNames[i] : kNames[0]);
}

}  // namespace bv
