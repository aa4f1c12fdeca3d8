#pragma once
// A clip file setting (the ClipPlayer's "clip"): its path under the content root and the shared
// parsed clip. Content writes the path as a string; null means none.
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/Fields.h"

namespace bv {

struct ClipHandle {
  std::string path;
  std::shared_ptr<const AnimationClip> clip;
  explicit operator bool() const { return clip != nullptr; }
};

template <>
struct FieldCodec<ClipHandle> {
  static bool Read(ClipHandle& out, const nlohmann::json& j, BindContext& ctx) {
    if (j.is_null()) {
      out = {};
      return true;
    }
    if (!detail::Expect(j.is_string(), ctx, "a clip file path", j)) return false;
    AnimationLibrary* library = ctx.world().Service<AnimationLibrary>();
    if (!library) {
      ctx.Error("no animation library to load '" + j.get<std::string>() + "' with");
      return false;
    }
    std::string error;
    auto clip = library->Clip(ctx.contentRoot(), j.get<std::string>(), error);
    if (!clip) {
      ctx.Error("animation clip " + error);
      return false;
    }
    out = {j.get<std::string>(), std::move(clip)};
    return true;
  }
  static nlohmann::json Write(const ClipHandle& v) {
    return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
  }
};

}  // namespace bv
