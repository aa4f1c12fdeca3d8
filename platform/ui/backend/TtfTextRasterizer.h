#pragma once
// Text through SDL_ttf with the DejaVu fonts (regular and bold). Fonts open on first use, one
// per size and weight. Back-end header: SDL_ttf types are only named, never included.
#include <map>
#include <string>
#include <utility>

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

 private:
  TTF_Font* Font(int pixelSize, bool bold, std::string* error);
  void CloseFonts();

  std::string folder_;
  bool started_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::string fontBytes_[2];  // regular, bold
  std::string text_;          // NUL-terminated copy for SDL_ttf
};

}  // namespace bv
