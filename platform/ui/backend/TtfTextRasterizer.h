#pragma once
// Text through SDL_ttf: the display face (Comfortaa, shipped in the content) where it has every
// glyph of the string, DejaVu otherwise (arrows, symbols), regular and bold. Fonts open on first
// use, one per face, size and weight. Back-end header: SDL_ttf types are only named, never included.
#include <map>
#include <string>
#include <tuple>

#include "platform/ui/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace bv {

class TtfTextRasterizer final : public TextRasterizer {
 public:
  static constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";

  explicit TtfTextRasterizer(std::string fontFolder = kDefaultFontFolder);
  ~TtfTextRasterizer() override;
  TtfTextRasterizer(const TtfTextRasterizer&) = delete;
  TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

  bool Render(std::string_view utf8, const TextStyle& style, TextBitmap& out, std::string* error) override;
  void UseDisplayFonts(const std::string& folder) override;

 private:
  TTF_Font* Font(int pixelSize, bool bold, bool display, std::string* error);
  // Whether the font has a glyph for every code point of text_.
  bool HasAllGlyphs(TTF_Font* font) const;
  void CloseFonts();

  std::string folder_;
  std::string displayFolder_;
  bool displayFailed_ = false;  // the display face did not open: said once, then the fallback
  bool started_ = false;
  std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
  std::string text_;  // NUL-terminated copy for SDL_ttf
};

}  // namespace bv
