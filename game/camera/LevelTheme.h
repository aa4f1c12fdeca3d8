#pragma once
// The look a level asks for. A map property "theme" (meadow, desert, snow) puts this on the level's
// root; at start it hands the level to the scene's SceneTheme of that name, which repaints the
// level's ground and the scene's sky and hills. A level without one keeps the scene's own look,
// the meadow.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace bv {

enum class LevelThemeName : int32_t {
  meadow = 0,
  desert = 1,
  snow = 2,
};

// Content names a theme by its name ("desert"); an unknown name is a content error.
template <>
struct FieldCodec<LevelThemeName> {
  static bool Read(LevelThemeName& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const LevelThemeName& v);
};

class LevelTheme : public Component {
  BV_COMPONENT(LevelTheme)
 public:
  LevelThemeName theme = LevelThemeName::meadow;

  void Start() override;
};

}  // namespace bv
