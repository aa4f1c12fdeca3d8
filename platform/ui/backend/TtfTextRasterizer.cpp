#include "platform/ui/backend/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/ContentFiles.h"

namespace bv {
namespace {
constexpr size_t kMaxOpenFonts = 24;  // sizes in use at once; more means sizes that animate
}

TtfTextRasterizer::TtfTextRasterizer(std::string fontFolder) : folder_(std::move(fontFolder)) {
  // Room for the lines a counter shows, so that a longer number does not grow them in a frame.
  text_.reserve(64);
  indices_.reserve(64);
}

TtfTextRasterizer::~TtfTextRasterizer() {
  CloseFonts();
  if (started_) TTF_Quit();
}

void TtfTextRasterizer::CloseFonts() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font.font);
  fonts_.clear();
}

void TtfTextRasterizer::UseDisplayFonts(const std::string& folder) {
  CloseFonts();
  displayFolder_ = folder;
  displayFailed_ = false;
}

TtfTextRasterizer::OpenFont* TtfTextRasterizer::Font(int pixelSize, bool bold, bool display, std::string* error) {
  if (auto it = fonts_.find({pixelSize, bold, display}); it != fonts_.end()) return &it->second;
  if (!started_) {
    if (TTF_Init() != 0) {
      if (error) *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
      return nullptr;
    }
    started_ = true;
  }
  std::string path = display ? displayFolder_ + (bold ? "/Comfortaa-Bold.ttf" : "/Comfortaa-Regular.ttf")
                             : folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  // One mapping per face and weight through the content files, kept for the rasteriser's life:
  // SDL_ttf reads glyphs from these bytes for as long as any size of the font is open.
  ContentFiles::Mapped& bytes = fontBytes_[(display ? 2 : 0) + (bold ? 1 : 0)];
  if (bytes.empty()) {
    std::string why;
    if (ContentFiles::Map(path, bytes, why) != ContentFiles::ReadResult::Ok) {
      bytes.reset();
      if (error) *error = "cannot open the font " + path + ": " + why;
      return nullptr;
    }
  }
  TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
  if (!font) {
    if (error) *error = "cannot open the font " + path + ": " + TTF_GetError();
    return nullptr;
  }
  return &fonts_.emplace(std::make_tuple(pixelSize, bold, display), OpenFont{font, {}}).first->second;
}

namespace {
// The code point at p (advancing p), or -1 where the bytes are not UTF-8.
int64_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
  uint32_t c = *p;
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || end - p <= extra) return -1;
  c = extra == 0 ? c : c & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i) c = (c << 6) | (p[i] & 0x3Fu);
  p += extra + 1;
  return c;
}
}  // namespace

int TtfTextRasterizer::SplitRuns(TTF_Font* display) {
  runs_.clear();
  const auto* begin = reinterpret_cast<const unsigned char*>(text_.data());
  const auto* end = begin + text_.size();
  int fallbackRuns = 0;
  for (const unsigned char* p = begin; p < end;) {
    const size_t at = static_cast<size_t>(p - begin);
    const int64_t c = NextCodePoint(p, end);
    if (c < 0) return -1;
    // Spaces and line breaks go with the run they are in.
    const bool inDisplay = c == ' ' || c == '\n' ? (runs_.empty() || runs_.back().display)
                                                 : TTF_GlyphIsProvided32(display, static_cast<uint32_t>(c)) != 0;
    const size_t next = static_cast<size_t>(p - begin);
    if (!runs_.empty() && runs_.back().display == inDisplay) {
      runs_.back().end = next;
    } else {
      runs_.push_back({at, next, inDisplay});
      if (!inDisplay) ++fallbackRuns;
    }
  }
  return fallbackRuns;
}

SDL_Surface* TtfTextRasterizer::RenderRuns(TTF_Font* display, TTF_Font* fallback) {
  const SDL_Color white{255, 255, 255, 255};
  const int ascent = std::max(TTF_FontAscent(display), TTF_FontAscent(fallback));
  const int descent = std::max(-TTF_FontDescent(display), -TTF_FontDescent(fallback));
  std::vector<SDL_Surface*> parts;
  int width = 0;
  bool ok = true;
  for (const Run& run : runs_) {
    std::string piece = text_.substr(run.begin, run.end - run.begin);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(run.display ? display : fallback, piece.c_str(), white);
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (!rgba) {
      ok = false;
      break;
    }
    parts.push_back(rgba);
    width += rgba->w;
  }
  SDL_Surface* line = ok ? SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(ascent + descent, 1), 32,
                                                          SDL_PIXELFORMAT_RGBA32)
                         : nullptr;
  if (line) {
    SDL_FillRect(line, nullptr, 0);
    int x = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      TTF_Font* font = runs_[i].display ? display : fallback;
      SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);  // copy the coverage as it is
      SDL_Rect at{x, ascent - TTF_FontAscent(font), parts[i]->w, parts[i]->h};
      SDL_BlitSurface(parts[i], nullptr, line, &at);
      x += parts[i]->w;
    }
  }
  for (SDL_Surface* part : parts) SDL_FreeSurface(part);
  return line;
}

// SDL_ttf's surface as RGBA rows in out; the surface is freed either way.
bool TtfTextRasterizer::TakeRendered(SDL_Surface* rendered, TextBitmap& out, std::string* error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    if (error) *error = std::string("cannot convert the text: ") + SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  const size_t row = static_cast<size_t>(out.width) * 4;
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * row, src + static_cast<ptrdiff_t>(y) * rgba->pitch, row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out.width > 0 && out.height > 0;
}

bool TtfTextRasterizer::Render(std::string_view utf8, const TextStyle& style, TextBitmap& out, std::string* error) {
  const int size = std::clamp(style.pixelSize, 1, 1024);
  text_.assign(utf8);
  // Closed before either face is asked for, so that neither is closed under the other.
  if (fonts_.size() + 2 > kMaxOpenFonts &&
      (!fonts_.count({size, style.bold, true}) || !fonts_.count({size, style.bold, false})))
    CloseFonts();
  OpenFont* displayFont = nullptr;
  if (!displayFolder_.empty() && !displayFailed_) {
    std::string why;
    displayFont = Font(size, style.bold, true, &why);
    if (!displayFont) {
      displayFailed_ = true;
      SDL_Log("%s; text falls back to DejaVu", why.c_str());
    }
  }
  TTF_Font* display = displayFont ? displayFont->font : nullptr;
  const bool multiLine = style.wrapWidth > 0 || text_.find('\n') != std::string::npos;
  const int fallbackRuns = display ? SplitRuns(display) : -1;
  OpenFont* chosen = fallbackRuns == 0 ? displayFont : Font(size, style.bold, false, error);
  if (!chosen) return false;
  TTF_Font* font = chosen->font;
  if (composing_ && !multiLine && fallbackRuns <= 0 && Compose(*chosen, out)) {
    ++composed_;
    return true;
  }
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = nullptr;
  if (fallbackRuns > 0 && !multiLine) {
    // A symbol the display face lacks (an arrow in a hint) is set in the fallback within the line.
    rendered = RenderRuns(display, font);
  } else if (multiLine) {
    TTF_SetFontWrappedAlign(font, style.alignX < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.alignX > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
    rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), white, static_cast<Uint32>(std::max(style.wrapWidth, 0)));
  } else {
    rendered = TTF_RenderUTF8_Blended(font, text_.c_str(), white);
  }
  if (!rendered) {
    if (error) *error = std::string("cannot render the text: ") + TTF_GetError();
    return false;
  }
  return TakeRendered(rendered, out, error);
}

namespace {
// The characters numbers are shown with; strings of them are composed from their glyphs.
bool Composable(uint32_t c) {
  return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '/' || c == '%' || c == '.' || c == ',' ||
         c == ':';
}
}  // namespace

bool TtfTextRasterizer::RenderPlain(TTF_Font* font, const char* text, TextBitmap& out) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, white);
  return rendered && TakeRendered(rendered, out, nullptr);
}

bool TtfTextRasterizer::MatchesRendered(const OpenFont& font, const char* text, const int* indices, size_t count) {
  return RenderPlain(font.font, text, check_) && Lay(font, indices, count, checkComposed_) &&
         check_.width == checkComposed_.width && check_.height == checkComposed_.height &&
         check_.rgba == checkComposed_.rgba;
}

int TtfTextRasterizer::GlyphIndex(OpenFont& font, uint32_t codePoint) {
  if (!Composable(codePoint)) return -1;
  std::vector<Glyph>& glyphs = font.glyphs.glyphs;
  for (size_t i = 0; i < glyphs.size(); ++i)
    if (glyphs[i].codePoint == codePoint) return glyphs[i].usable ? static_cast<int>(i) : -1;
  if (glyphs.size() >= kMaxGlyphs) return -1;
  if (glyphs.capacity() < kMaxGlyphs) glyphs.reserve(kMaxGlyphs);
  Glyph& g = glyphs.emplace_back();
  g.codePoint = codePoint;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  const char text[2] = {static_cast<char>(codePoint), 0};
  if (TTF_GlyphMetrics32(font.font, codePoint, &minX, &maxX, &minY, &maxY, &g.advance) != 0 ||
      !RenderPlain(font.font, text, check_))
    return -1;
  // SDL_ttf's box of a line: the glyphs' boxes with the pen's run and the font's height.
  const int ascent = TTF_FontAscent(font.font), height = TTF_FontHeight(font.font);
  g.left = minX;
  g.right = maxX;
  g.top = ascent - maxY;
  g.bottom = ascent - minY;
  g.originX = -std::min(0, g.left);
  g.originY = -std::min(0, g.top);
  g.width = check_.width;
  g.height = check_.height;
  // Its raster must be the box SDL_ttf gave it alone; anything else is not understood here.
  if (g.width != std::max({g.right, g.advance, 0}) + g.originX || g.height != std::max(g.bottom, height) + g.originY)
    return -1;
  g.alpha.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
  for (size_t i = 0; i < g.alpha.size(); ++i) g.alpha[i] = check_.rgba[i * 4 + 3];
  g.usable = true;
  return static_cast<int>(glyphs.size() - 1);
}

bool TtfTextRasterizer::Lay(const OpenFont& font, const int* indices, size_t count, TextBitmap& out) const {
  const std::vector<Glyph>& glyphs = font.glyphs.glyphs;
  int minX = 0, maxX = 0, minY = 0, maxY = TTF_FontHeight(font.font), pen = 0;
  for (size_t i = 0; i < count; ++i) {
    const Glyph& g = glyphs[static_cast<size_t>(indices[i])];
    minX = std::min(minX, pen + g.left);
    maxX = std::max(maxX, pen + g.right);
    minY = std::min(minY, g.top);
    maxY = std::max(maxY, g.bottom);
    pen += g.advance;
  }
  maxX = std::max(maxX, pen);
  if (maxX <= minX || maxY <= minY) return false;
  out.width = maxX - minX;
  out.height = maxY - minY;
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  // White everywhere, the coverage in the alpha: overlapping glyphs OR theirs, as SDL_ttf does.
  auto* pixels = reinterpret_cast<uint32_t*>(out.rgba.data());
  const uint8_t clear[4] = {255, 255, 255, 0};
  uint32_t white;
  std::memcpy(&white, clear, 4);
  std::fill(pixels, pixels + static_cast<size_t>(out.width) * static_cast<size_t>(out.height), white);
  pen = 0;
  for (size_t i = 0; i < count; ++i) {
    const Glyph& g = glyphs[static_cast<size_t>(indices[i])];
    const int x0 = pen - minX - g.originX, y0 = -minY - g.originY;
    for (int y = std::max(0, -y0); y < g.height && y0 + y < out.height; ++y) {
      const uint8_t* from = g.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
      uint8_t* to = out.rgba.data() + (static_cast<size_t>(y0 + y) * static_cast<size_t>(out.width)) * 4 + 3;
      for (int x = std::max(0, -x0); x < g.width && x0 + x < out.width; ++x)
        to[static_cast<size_t>(x0 + x) * 4] |= from[x];
    }
    pen += g.advance;
  }
  return true;
}

void TtfTextRasterizer::CheckDigits(OpenFont& font) {
  font.glyphs.digitsChecked = true;
  // A de Bruijn sequence of the ten digits: each ordered pair appears once in its 101 digits. A
  // kerned pair anywhere (or advances that are not whole pixels) moves what follows it, so
  // matching pixels clear every pair of a piece; a mismatch leaves its pairs to be checked one by
  // one.
  static constexpr std::string_view sequence =
      "00102030405060708091121314151617181922324252627282933435363738394454647484955657585966768697787988990";
  std::vector<int> digits;
  for (char c : sequence) {
    const int index = GlyphIndex(font, static_cast<uint32_t>(c));
    if (index < 0) return;
    digits.push_back(index);
  }
  // Checked in pieces of a few digits, each sharing its first digit with the last one's end, so
  // that every pair is still in one rendered piece: the whole sequence at once is a raster of a
  // hundred glyphs (most of a megabyte at a heading's size, twice over in SDL_ttf and twice in
  // the buffers kept here for the checks that follow), where a piece is a tenth of it.
  constexpr size_t kPairsPerPiece = 10;
  char piece[kPairsPerPiece + 2];
  for (size_t first = 0; first + 1 < digits.size(); first += kPairsPerPiece) {
    const size_t count = std::min(kPairsPerPiece + 1, digits.size() - first);
    sequence.copy(piece, count, first);
    piece[count] = 0;
    if (!MatchesRendered(font, piece, &digits[first], count)) continue;
    for (size_t i = first; i + 1 < first + count; ++i)
      font.glyphs.pairs[static_cast<size_t>(digits[i]) * kMaxGlyphs + static_cast<size_t>(digits[i + 1])] = 1;
  }
}

bool TtfTextRasterizer::Compose(OpenFont& font, TextBitmap& out) {
  indices_.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
  const auto* end = p + text_.size();
  while (p < end) {
    const int64_t c = NextCodePoint(p, end);
    const int index = c < 0 ? -1 : GlyphIndex(font, static_cast<uint32_t>(c));
    if (index < 0) return false;
    indices_.push_back(index);
  }
  if (indices_.empty()) return false;
  if (!font.glyphs.digitsChecked) CheckDigits(font);
  // Each pair of neighbours once: composed as here and rendered by SDL_ttf, they must match.
  for (size_t i = 0; i + 1 < indices_.size(); ++i) {
    uint8_t& known =
        font.glyphs.pairs[static_cast<size_t>(indices_[i]) * kMaxGlyphs + static_cast<size_t>(indices_[i + 1])];
    if (known == 0) {
      const Glyph& a = font.glyphs.glyphs[static_cast<size_t>(indices_[i])];
      const Glyph& b = font.glyphs.glyphs[static_cast<size_t>(indices_[i + 1])];
      const char pair[3] = {static_cast<char>(a.codePoint), static_cast<char>(b.codePoint), 0};
      known = MatchesRendered(font, pair, &indices_[i], 2) ? 1 : 2;
    }
    if (known != 1) return false;
  }
  return Lay(font, indices_.data(), indices_.size(), out);
}

}  // namespace bv
