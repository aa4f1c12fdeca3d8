/*
 * Repaints a level and the listed scenery by sprite path. The codec builds the swap rules from
 * content, and Apply walks each object tree with them, counting the renderers changed in
 * `repainted`. The camera's clear colour is set last, if the theme names one.
 */
#include "game/camera/SceneTheme.h"

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {

bool FieldCodec<SpriteSwap>::Read(SpriteSwap& out, const nlohmann::json& j, BindContext& ctx) {
  if (!detail::Expect(j.is_object(), ctx, "an object with from, to and color", j)) return false;
  // Filled aside and moved to `out` at the end, so a failed read leaves the caller's value as it
  // was.
  SpriteSwap s;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "from") {
      if (!FieldCodec<std::string>::Read(s.from, it.value(), ctx)) return false;
    } else if (it.key() == "to") {
      if (!FieldCodec<std::string>::Read(s.to, it.value(), ctx)) return false;
    } else if (it.key() == "color") {
      if (!FieldCodec<Color>::Read(s.color, it.value(), ctx)) return false;
      // Set by the key being there, not by the colour's value: an explicit white still counts as a
      // tint and is written back.
      s.tinted = true;
    } else {
      ctx.Error("unknown sprite swap setting '" + it.key() + "'");
      return false;
    }
  }
  if (s.from.empty()) {
    ctx.Error("a sprite swap needs \"from\"");
    return false;
  }
  out = std::move(s);
  return true;
}

nlohmann::json FieldCodec<SpriteSwap>::Write(const SpriteSwap& v) {
  nlohmann::json j = {{"from", v.from}};
  if (!v.to.empty()) j["to"] = v.to;
  if (v.tinted) j["color"] = FieldCodec<Color>::Write(v.color);
  return j;
}

BV_DEFINE_COMPONENT(SceneTheme)
void SceneTheme::Describe(TypeBuilder<SceneTheme>& t) {
  t.Field("theme", &SceneTheme::theme);
  t.Field("swaps", &SceneTheme::swaps);
  t.Field("scenery", &SceneTheme::scenery);
  t.Field("backgroundColor", &SceneTheme::backgroundColor);
}

void SceneTheme::Apply(SceneObject& level) {
  repainted = 0;
  Repaint(level);
  for (const Ref<SceneObject>& r : scenery)
    if (SceneObject* o = r.get()) Repaint(*o);
  // White stands for "not set", so a theme cannot ask for a white background.
  if (backgroundColor != Color::White())
    if (Camera* camera = Camera::main(world())) camera->backgroundColor = backgroundColor;
}

// Inactive objects too: hidden switch slabs and pooled pieces show later in the same look.
void SceneTheme::Repaint(SceneObject& root) {
  std::vector<SpriteRenderer*> renderers;
  root.GetComponentsInChildren<SpriteRenderer>(renderers, true);
  for (SpriteRenderer* r : renderers) {
    if (!r->sprite) continue;
    for (const SpriteSwap& swap : swaps) {
      if (r->sprite->path() != swap.from) continue;
      if (!swap.to.empty()) r->SetSpriteByPath(swap.to);
      // The tint replaces the colour but multiplies the alpha, so a see-through sprite stays so:
      // alpha 0.5 under a tint of 0.8 gives 0.4.
      if (swap.tinted) r->color = Color{swap.color.r, swap.color.g, swap.color.b, r->color.a * swap.color.a};
      ++repainted;
      // The first matching swap wins. Without the stop, a rule from a to b could be followed by
      // one from b to c on the same renderer.
      break;
    }
  }
}

}  // namespace bv
