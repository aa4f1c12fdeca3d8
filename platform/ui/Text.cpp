/*
 * Draws a cached raster of the string. Draw makes a TextStyle from the fields and the canvas
 * scale, gets the matching entry from the TextCache and places it by alignment. The same texture
 * serves for the effect and then, on top, for the text itself. Without a texture nothing is drawn,
 * and the error is logged at most once per component.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/EnumCodec.h"
#include "platform/ui/TextCache.h"

namespace bv {
namespace {
// Indexed by value, so the order must follow TextEffect.
constexpr std::array<std::string_view, 3> kEffects = {"None", "Shadow", "Outline"};
}

BV_DEFINE_COMPONENT(Text)

void Text::Describe(TypeBuilder<Text>& t) {
  t.Inherit<Graphic>();
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("bold", &Text::bold);
  t.Field("wrap", &Text::wrap);
  t.Field("effect", &Text::effect);
  t.Field("effectColor", &Text::effectColor);
  t.Field("effectDistance", &Text::effectDistance);
}

bool FieldCodec<TextEffect>::Read(TextEffect& out, const nlohmann::json& j, BindContext& ctx) {
  return ui_detail::ReadEnum(out, j, ctx, kEffects, "a text effect");
}
nlohmann::json FieldCodec<TextEffect>::Write(const TextEffect& v) { return ui_detail::WriteEnum(v, kEffects); }

void Text::Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) {
  Color c = DrawColor(groupAlpha);
  if (text.empty() || fontSize <= 0 || !(c.a > 0)) return;
  Vector2 align = AnchorFraction(alignment);
  TextStyle style;
  // Size 24 at scale 1.5 is rendered at 36 pixels; the clamp keeps tiny scales from reaching 0 and
  // bounds the raster size.
  style.pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * context.scale)), 1, 1024);
  style.bold = bold;
  // The style gets 0 when wrap is off, so a wrapped text in a rectangle under a pixel wide asks
  // for 1 instead.
  style.wrapWidth = wrap ? std::max(1, static_cast<int>(rect.width)) : 0;
  style.alignX = align.x;
  const TextCache::Entry& entry = context.texts.Get(context.backend, text, style);
  if (!entry.texture) {
    // The error is taken on every failure, also after the first one has been logged.
    if (std::string error = context.texts.TakeError(); !error.empty() && !reported_) {
      reported_ = true;
      log().Error("text on '" + object().name() + "' cannot be drawn: " + error);
    }
    return;
  }
  // align.y counts from the bottom as in the layout while the output's y points down, hence 1 -
  // align.y below.
  auto w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
  // Whole pixels keep the glyphs as sharp as they were rendered.
  ScreenRect dest{std::round(rect.x + (rect.width - w) * align.x),
                  std::round(rect.y + (rect.height - h) * (1 - align.y)), w, h};
  DrawOptions options;
  if (effect != TextEffect::None) {
    options.color = effectColor;
    // The effect fades with the text: an effect alpha of 0.6 under a text alpha of 0.5 draws at
    // 0.3.
    options.color.a *= c.a;
    // y is negated for the output: the default (2, -2) at scale 1 becomes 2 right and 2 down.
    float dx = effectDistance.x * context.scale, dy = -effectDistance.y * context.scale;
    // Keeps a wanted offset visible on small screens: 2 units at scale 0.2 are 0.4 pixels, which
    // would round to 0 but become 1. The sign is kept, and an exact 0 stays 0.
    auto atLeastOne = [](float d) { return d == 0 ? 0.f : std::copysign(std::max(1.f, std::round(std::fabs(d))), d); };
    dx = atLeastOne(dx);
    dy = atLeastOne(dy);
    if (effect == TextEffect::Shadow) {
      context.backend.DrawTexture(entry.texture, {dest.x + dx, dest.y + dy, w, h}, options);
    } else {
      // The ring covers both directions on each axis, so only the distances matter here.
      float ox = std::fabs(dx), oy = std::fabs(dy);
      static constexpr float kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
      for (const auto& o : kRing)
        context.backend.DrawTexture(entry.texture, {dest.x + o[0] * ox, dest.y + o[1] * oy, w, h}, options);
    }
  }
  // Drawn last so that the text covers the effect copies.
  options.color = c;
  context.backend.DrawTexture(entry.texture, dest, options);
}

}  // namespace bv
