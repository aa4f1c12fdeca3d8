#pragma once
// A string drawn in the interface face (the shipped display font, DejaVu Sans for glyphs it lacks)
// at fontSize canvas units (rendered at the pixel size the canvas scale gives, so it stays crisp),
// placed in the rectangle by alignment. With wrap, lines break at the rectangle's width. An
// outline or a drop shadow in effectColor keeps it legible over the game. Rendered rasters are cached by the UiSystem:
// a frame that changes no text renders none.
#include <string>

#include "platform/core/Vector.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace bv {

enum class TextEffect {
  None = 0,
  Shadow = 1,
  Outline = 2,
};

class Text : public Graphic {
  BV_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 24;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = false;
  TextEffect effect = TextEffect::None;
  Color effectColor{0, 0, 0, 0.6f};
  Vector2 effectDistance{2, -2};  // canvas units, y up (a shadow below and to the right)

  void Draw(UiDrawContext& context, const ScreenRect& rect, float groupAlpha) override;

 private:
  bool reported_ = false;
};

template <>
struct FieldCodec<TextEffect> {
  static bool Read(TextEffect& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const TextEffect& v);
};

}  // namespace bv
