#pragma once
// Where the follow camera sits and how much it shows: a plain record, bound from content as
// {"cameraPosition": [x, y, z], "cameraSize": 5} (either key may be left out).
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"

namespace bv {

struct CameraSettings {
  Vector3 cameraPosition{};
  float cameraSize = 0;  // orthographic size: half the visible height

  constexpr bool operator==(const CameraSettings&) const = default;
};

template <>
struct FieldCodec<CameraSettings> {
  static bool Read(CameraSettings& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const CameraSettings& v);
};

}  // namespace bv
