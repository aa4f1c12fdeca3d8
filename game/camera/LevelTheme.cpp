/*
 * Converts theme names in content to enum values and back, and at level start hands the level's
 * object to each SceneTheme in the world whose theme matches.
 */
#include "game/camera/LevelTheme.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/camera/SceneTheme.h"
#include "platform/core/World.h"

namespace bv {
namespace {
// The position here is the enum value, so the order must follow LevelThemeName: "desert" sits at 1
// and reads as desert.
constexpr std::array<std::string_view, 3> kNames = {"meadow", "desert", "snow"};
}

bool FieldCodec<LevelThemeName>::Read(LevelThemeName& out, const nlohmann::json& j, BindContext& ctx) {
  if (!j.is_string()) {
    ctx.Error(std::string("expected a theme name (meadow, desert or snow), found ") + j.type_name());
    return false;
  }
  const std::string& name = j.get_ref<const std::string&>();
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<LevelThemeName>(i);
      return true;
    }
  ctx.Error("unknown theme '" + name + "' (known: meadow, desert, snow)");
  return false;
}

nlohmann::json FieldCodec<LevelThemeName>::Write(const LevelThemeName& v) {
  // A negative value turns into a huge size_t, so it fails the range test as a too large one does
  // and is written as "meadow".
  const auto i = static_cast<size_t>(v);
  return std::string(i < kNames.size() ? kNames[i] : kNames[0]);
}

BV_DEFINE_COMPONENT(LevelTheme)
void LevelTheme::Describe(TypeBuilder<LevelTheme>& t) { t.Field("theme", &LevelTheme::theme); }

// Once, when the level starts: a walk over the level and the scenery, never again per frame.
void LevelTheme::Start() {
  std::vector<SceneTheme*> themes;
  for (SceneObject* root : world().roots()) root->GetComponentsInChildren<SceneTheme>(themes, true);
  for (SceneTheme* t : themes)
    if (t->theme == theme) t->Apply(object());
}

}  // namespace bv
