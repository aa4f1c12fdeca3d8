/*
 * Converts loop types to and from their names and content JSON. Reading takes a name or a number
 * and reports anything else through the bind context; writing gives the name.
 */
#include "platform/tween/LoopType.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

namespace bv {
namespace {
// Indexed by enumerator value, so the order must match LoopType. A fourth entry also needs the 3
// in LoopTypeName and the 0..2 in the range error changed.
constexpr std::array<std::string_view, 3> kNames = {"Restart", "PingPong", "Incremental"};
}

std::string_view LoopTypeName(LoopType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 3 ? kNames[static_cast<size_t>(i)] : kNames[0];
}

bool ParseLoopType(std::string_view name, LoopType& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<LoopType>(i);
      return true;
    }
  return false;
}

// On failure out keeps its value, so a default set beforehand survives.
bool FieldCodec<LoopType>::Read(LoopType& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < 0 || v >= static_cast<int64_t>(kNames.size())) {
      ctx.Error("loop type number " + std::to_string(v) + " is out of range 0..2");
      return false;
    }
    out = static_cast<LoopType>(v);
    return true;
  }
  if (j.is_string()) {
    if (ParseLoopType(j.get<std::string>(), out)) return true;
    ctx.Error("unknown loop type '" + j.get<std::string>() + "'");
    return false;
  }
  ctx.Error(std::string("expected a loop type name or number, found ") + j.type_name());
  return false;
}

nlohmann::json FieldCodec<LoopType>::Write(const LoopType& v) { return std::string(LoopTypeName(v)); }

}  // namespace bv
