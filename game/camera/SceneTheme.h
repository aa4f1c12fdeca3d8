#pragma once
// One look of the Game scene: which sprites to swap for which, on the level and on the scene's
// scenery (sky, hills, clouds, the soil under the map). LevelTheme calls Apply once when the level
// starts. A swap keeps the renderer's size, tiling and order, so every themed sprite is drawn at the
// size of the one it replaces; an optional colour tints it.
#include <string>
#include <vector>

#include "game/camera/LevelTheme.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Liveness.h"
#include "platform/render/Color.h"

namespace bv {

struct SpriteSwap {
  std::string from;  // "sprites/tiles/ground_grass_4x1.svg"
  std::string to;    // empty: keep the sprite, only tint it
  bool tinted = false;
  Color color = Color::White();
};

// {"from": "sprites/a.svg", "to": "sprites/b.svg", "color": [1, 0.9, 0.8, 1]}; "to" or "color"
// may be left out.
template <>
struct FieldCodec<SpriteSwap> {
  static bool Read(SpriteSwap& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const SpriteSwap& v);
};

class SceneTheme : public Component {
  BV_COMPONENT(SceneTheme)
 public:
  LevelThemeName theme = LevelThemeName::meadow;
  std::vector<SpriteSwap> swaps;
  std::vector<Ref<SceneObject>> scenery;   // scene objects repainted with the level
  Color backgroundColor = Color::White();  // the camera's clear colour; white leaves it
  // Renderers the last Apply repainted.
  int repainted = 0;

  void Apply(SceneObject& level);

 private:
  void Repaint(SceneObject& root);
};

}  // namespace bv
