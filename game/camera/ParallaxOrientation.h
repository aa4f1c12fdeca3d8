#pragma once
// Which axes a background layer follows. The numbers are part of the content format.
#include <cstdint>

#include "platform/core/TypeRegistry.h"

namespace bv {

enum class ParallaxOrientation : int32_t {
  CanMoveVertical = 0,
  CanMoveHorizontal = 1,
  Both = 2,
};

// Content names the orientation by its name ("Both") or by its number (2).
template <>
struct FieldCodec<ParallaxOrientation> {
  static bool Read(ParallaxOrientation& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const ParallaxOrientation& v);
};

}  // namespace bv
