#pragma once
// How a tween with more than one play repeats. The numbers are part of the content format.
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace bv {

enum class LoopType {
  Restart = 0,      // every play runs from the start value to the end value
  PingPong = 1,     // odd plays run back from the end value to the start value
  Incremental = 2,  // every play starts where the last ended and adds the same change
};

std::string_view LoopTypeName(LoopType type);
bool ParseLoopType(std::string_view name, LoopType& out);

// Content names a loop kind by its name ("PingPong") or by its number (1).
template <>
struct FieldCodec<LoopType> {
  static bool Read(LoopType& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const LoopType& v);
};

}  // namespace bv
