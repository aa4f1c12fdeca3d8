#pragma once
// Text through SDL_ttf: the display face (Comfortaa, shipped in the content), with the glyphs it
// lacks (arrows, symbols) set in DejaVu within the line (a wrapped text that needs them is all
// DejaVu), regular and bold. Fonts open on first
// use, one per face, size and weight. Back-end header: SDL_ttf types are only named, never included.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/ContentFiles.h"
#include "platform/ui/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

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
  // Cuts text_ into runs the display face has every glyph of and runs it lacks some of; the
  // number of the latter, or -1 for bytes that are not UTF-8.
  int SplitRuns(TTF_Font* display);
  // One line of the runs side by side on a shared baseline, RGBA; nullptr when a part fails.
  SDL_Surface* RenderRuns(TTF_Font* display, TTF_Font* fallback);
  void CloseFonts();

  std::string folder_;
  std::string displayFolder_;
  bool displayFailed_ = false;  // the display face did not open: said once, then the fallback
  bool started_ = false;
  std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
  ContentFiles::Mapped fontBytes_[4];  // fallback regular, bold; display regular, bold
  std::string text_;                   // NUL-terminated copy for SDL_ttf
  struct Run {
    size_t begin, end;  // bytes of text_
    bool display;
  };
  std::vector<Run> runs_;
};

}  // namespace bv
