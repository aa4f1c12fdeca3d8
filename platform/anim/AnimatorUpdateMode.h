#pragma once
// Which clock drives an Animator or ClipPlayer: the scaled game clock (a time scale of 0 freezes
// it) or real time (menus and panels that run while the game is paused).
#include <cstdint>

#include "platform/core/Fields.h"
#include "platform/core/JsonInput.h"

namespace bv {

enum class AnimatorUpdateMode : uint8_t { Normal = 0, UnscaledTime = 1 };

// Content writes "normal" or "unscaledTime" (0 and 1 are accepted too).
template <>
struct FieldCodec<AnimatorUpdateMode> {
  static bool Read(AnimatorUpdateMode& out, const nlohmann::json& j, BindContext& ctx) {
    if (j == "normal" || j == 0) {
      out = AnimatorUpdateMode::Normal;
      return true;
    }
    if (j == "unscaledTime" || j == 1) {
      out = AnimatorUpdateMode::UnscaledTime;
      return true;
    }
    ctx.Error("expected \"normal\" or \"unscaledTime\", found " + JsonInput::Excerpt(j));
    return false;
  }
  static nlohmann::json Write(const AnimatorUpdateMode& v) {
    return v == AnimatorUpdateMode::Normal ? "normal" : "unscaledTime";
  }
};

}  // namespace bv
