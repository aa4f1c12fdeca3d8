/*
 * Converts camera settings to and from JSON. Read fills a copy key by key and assigns it at the
 * end, so a bad value or unknown key leaves the caller's record untouched.
 */
#include "game/camera/CameraSettings.h"

namespace bv {

bool FieldCodec<CameraSettings>::Read(CameraSettings& out, const nlohmann::json& j, BindContext& ctx) {
  if (!detail::Expect(j.is_object(), ctx, "an object with cameraPosition and cameraSize", j)) return false;
  // Starting from the current values lets an object with only cameraSize keep the old position.
  CameraSettings s = out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "cameraPosition") {
      if (!FieldCodec<Vector3>::Read(s.cameraPosition, it.value(), ctx)) return false;
    } else if (it.key() == "cameraSize") {
      if (!FieldCodec<float>::Read(s.cameraSize, it.value(), ctx)) return false;
    } else {
      ctx.Error("unknown camera setting '" + it.key() + "'");
      return false;
    }
  }
  out = s;
  return true;
}

nlohmann::json FieldCodec<CameraSettings>::Write(const CameraSettings& v) {
  return {{"cameraPosition", FieldCodec<Vector3>::Write(v.cameraPosition)}, {"cameraSize", v.cameraSize}};
}

}  // namespace bv
