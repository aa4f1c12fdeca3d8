#pragma once
// Turns a string into pixels: white glyphs whose alpha is their coverage, so one raster serves
// every colour (the colour is a tint when it is drawn). TtfTextRasterizer is the SDL_ttf back
// end; tests may supply their own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
};

struct TextStyle {
  int pixelSize = 16;
  bool bold = false;
  int wrapWidth = 0;  // pixels; 0 keeps one line (explicit line breaks still break)
  float alignX = 0;   // lines inside a wrapped block: 0 left, 0.5 centre, 1 right
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // False with *error when the text cannot be rendered (no font, no glyphs).
  virtual bool Render(std::string_view utf8, const TextStyle& style, TextBitmap& out, std::string* error) = 0;
  // The game's own typeface: "<folder>/Comfortaa-Regular.ttf" and "-Bold.ttf", used for every
  // string whose glyphs it all has (others keep the fallback face). Empty: the fallback only.
  virtual void UseDisplayFonts(const std::string& folder) { (void)folder; }
};

}  // namespace bv
