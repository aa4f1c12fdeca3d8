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

TtfTextRasterizer::TtfTextRasterizer(std::string fontFolder) : folder_(std::move(fontFolder)) {}

TtfTextRasterizer::~TtfTextRasterizer() {
  CloseFonts();
  if (started_) TTF_Quit();
}

void TtfTextRasterizer::CloseFonts() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
}

void TtfTextRasterizer::UseDisplayFonts(const std::string& folder) {
  CloseFonts();
  displayFolder_ = folder;
  displayFailed_ = false;
}

TTF_Font* TtfTextRasterizer::Font(int pixelSize, bool bold, bool display, std::string* error) {
  if (auto it = fonts_.find({pixelSize, bold, display}); it != fonts_.end()) return it->second;
  if (!started_) {
    if (TTF_Init() != 0) {
      if (error) *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
      return nullptr;
    }
    started_ = true;
  }
  if (fonts_.size() >= kMaxOpenFonts) CloseFonts();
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
  fonts_.emplace(std::make_tuple(pixelSize, bold, display), font);
  return font;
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

bool TtfTextRasterizer::Render(std::string_view utf8, const TextStyle& style, TextBitmap& out, std::string* error) {
  const int size = std::clamp(style.pixelSize, 1, 1024);
  text_.assign(utf8);
  TTF_Font* display = nullptr;
  if (!displayFolder_.empty() && !displayFailed_) {
    std::string why;
    display = Font(size, style.bold, true, &why);
    if (!display) {
      displayFailed_ = true;
      SDL_Log("%s; text falls back to DejaVu", why.c_str());
    }
  }
  const bool multiLine = style.wrapWidth > 0 || text_.find('\n') != std::string::npos;
  const int fallbackRuns = display ? SplitRuns(display) : -1;
  TTF_Font* font = fallbackRuns == 0 ? display : Font(size, style.bold, false, error);
  if (!font) return false;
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

}  // namespace bv
