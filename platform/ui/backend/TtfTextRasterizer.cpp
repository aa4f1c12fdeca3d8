#include "platform/ui/backend/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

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
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    if (error) *error = "cannot open the font " + path + ": " + TTF_GetError();
    return nullptr;
  }
  fonts_.emplace(std::make_tuple(pixelSize, bold, display), font);
  return font;
}

bool TtfTextRasterizer::HasAllGlyphs(TTF_Font* font) const {
  const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
  const auto* end = p + text_.size();
  while (p < end) {
    uint32_t c = *p;
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || end - p <= extra) return false;  // not UTF-8: let the fallback say so
    c = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i) c = (c << 6) | (p[i] & 0x3Fu);
    p += extra + 1;
    if (c == '\n' || c == ' ') continue;
    if (!TTF_GlyphIsProvided32(font, c)) return false;
  }
  return true;
}

bool TtfTextRasterizer::Render(std::string_view utf8, const TextStyle& style, TextBitmap& out, std::string* error) {
  const int size = std::clamp(style.pixelSize, 1, 1024);
  text_.assign(utf8);
  TTF_Font* font = nullptr;
  if (!displayFolder_.empty() && !displayFailed_) {
    std::string why;
    font = Font(size, style.bold, true, &why);
    if (!font) {
      displayFailed_ = true;
      SDL_Log("%s; text falls back to DejaVu", why.c_str());
    } else if (!HasAllGlyphs(font)) {
      font = nullptr;
    }
  }
  if (!font) font = Font(size, style.bold, false, error);
  if (!font) return false;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = nullptr;
  bool multiLine = style.wrapWidth > 0 || text_.find('\n') != std::string::npos;
  if (multiLine) {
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
