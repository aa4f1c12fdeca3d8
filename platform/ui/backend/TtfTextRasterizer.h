#pragma once
// Text through SDL_ttf: the display face (Comfortaa, shipped in the content), with the glyphs it
// lacks (arrows, symbols) set in DejaVu within the line (a wrapped text that needs them is all
// DejaVu), regular and bold. Fonts open on first
// use, one per face, size and weight. Back-end header: SDL_ttf types are only named, never included.
//
// Numbers (a counter that changes every frame) are composed from glyphs rendered once per font
// rather than rendered as strings: each glyph is SDL_ttf's own raster of it alone, and a string is
// laid out and merged as SDL_ttf lays out and merges it (integer advances, coverage OR-ed), so
// the pixels are the same, without an allocation once its glyphs are known. Every pair of
// neighbours is checked once against SDL_ttf's own rendering of the pair; a pair that differs
// (kerning) sends the strings that hold it to SDL_ttf.
#include <array>
#include <cstdint>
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
  // Off renders every string through SDL_ttf (tests compare the two). Strings composed so far.
  void setComposing(bool on) { composing_ = on; }
  uint64_t composedCount() const { return composed_; }

 private:
  // The glyphs a font has composed strings from: the characters of numbers, each with SDL_ttf's
  // raster of it alone and its metrics, and what is known of each pair of them side by side.
  struct Glyph {
    uint32_t codePoint = 0;
    bool usable = false;
    int width = 0, height = 0;                     // the raster
    int originX = 0, originY = 0;                  // where the pen's origin and the line's top are in it
    int left = 0, right = 0, top = 0, bottom = 0;  // the glyph's box, from the pen and the line's top
    int advance = 0;
    std::vector<uint8_t> alpha;
  };
  static constexpr size_t kMaxGlyphs = 16;
  struct Glyphs {
    std::vector<Glyph> glyphs;                             // at most kMaxGlyphs
    std::array<uint8_t, kMaxGlyphs * kMaxGlyphs> pairs{};  // 0 not checked, 1 as SDL_ttf, 2 not
    bool digitsChecked = false;
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    Glyphs glyphs;
  };
  OpenFont* Font(int pixelSize, bool bold, bool display, std::string* error);
  // Every pair of digits together, on the font's first composed string: short strings that hold
  // each pair once between them, each rendered by SDL_ttf and composed.
  void CheckDigits(OpenFont& font);

  // True with `out` filled when the line is composed from known glyphs as SDL_ttf would render
  // it; false sends it to SDL_ttf.
  bool Compose(OpenFont& font, TextBitmap& out);
  // The index of the code point's glyph in the font, loaded on first use; -1 when it is not one
  // strings are composed from.
  int GlyphIndex(OpenFont& font, uint32_t codePoint);
  bool Lay(const OpenFont& font, const int* indices, size_t count, TextBitmap& out) const;
  // SDL_ttf's rendering of the text as RGBA rows; false when it fails.
  static bool RenderPlain(TTF_Font* font, const char* text, TextBitmap& out);
  static bool TakeRendered(SDL_Surface* rendered, TextBitmap& out, std::string* error);
  // Whether SDL_ttf renders text as the glyphs at indices compose it.
  bool MatchesRendered(const OpenFont& font, const char* text, const int* indices, size_t count);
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
  std::map<std::tuple<int, bool, bool>, OpenFont> fonts_;
  bool composing_ = true;
  uint64_t composed_ = 0;
  std::vector<int> indices_;  // glyphs of the line being composed
  TextBitmap check_, checkComposed_;
  ContentFiles::Mapped fontBytes_[4];  // fallback regular, bold; display regular, bold
  std::string text_;                   // NUL-terminated copy for SDL_ttf
  struct Run {
    size_t begin, end;  // bytes of text_
    bool display;
  };
  std::vector<Run> runs_;
};

}  // namespace bv
