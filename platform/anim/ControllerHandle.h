#pragma once
// The "controller" setting of an Animator: a controller file's path under the content root and
// the shared parsed controller. Content writes the path as a string; null means none.
#include <memory>
#include <string>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Fields.h"

namespace bv {

struct ControllerHandle {
  std::string path;
  std::shared_ptr<const AnimatorController> controller;
  explicit operator bool() const { return controller != nullptr; }
};

template <>
struct FieldCodec<ControllerHandle> {
  static bool Read(ControllerHandle& out, const nlohmann::json& j, BindContext& ctx) {
    if (j.is_null()) {
      out = {};
      return true;
    }
    if (!detail::Expect(j.is_string(), ctx, "a controller file path", j)) return false;
    AnimationLibrary* library = ctx.world().Service<AnimationLibrary>();
    if (!library) {
      ctx.Error("no animation library to load '" + j.get<std::string>() + "' with");
      return false;
    }
    std::string error;
    auto controller = library->Controller(ctx.contentRoot(), j.get<std::string>(), error);
    if (!controller) {
      ctx.Error("animation controller " + error);
      return false;
    }
    out = {j.get<std::string>(), std::move(controller)};
    return true;
  }
  static nlohmann::json Write(const ControllerHandle& v) {
    return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
  }
};

}  // namespace bv
