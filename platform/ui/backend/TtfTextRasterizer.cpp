#include "platform/ui/backend/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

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

TTF_Font* TtfTextRasterizer::Font(int pixelSize, bool bold, std::string* error) {
  if (auto it = fonts_.find({pixelSize, bold}); it != fonts_.end()) return it->second;
  if (!started_) {
    if (TTF_Init() != 0) {
      if (error) *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
      return nullptr;
    }
    started_ = true;
  }
  if (fonts_.size() >= kMaxOpenFonts) CloseFonts();
  std::string path = folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  // One read per weight through the content files, kept for the rasteriser's life: SDL_ttf reads
  // glyphs from these bytes for as long as any size of the font is open.
  std::string& bytes = fontBytes_[bold ? 1 : 0];
  if (bytes.empty()) {
    std::string why;
    if (ContentFiles::Read(path, bytes, why) != ContentFiles::ReadResult::Ok) {
      bytes.clear();
      if (error) *error = "cannot open the font " + path + ": " + why;
      return nullptr;
    }
  }
  TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
  if (!font) {
    if (error) *error = "cannot open the font " + path + ": " + TTF_GetError();
    return nullptr;
  }
  fonts_.emplace(std::make_pair(pixelSize, bold), font);
  return font;
}

bool TtfTextRasterizer::Render(std::string_view utf8, const TextStyle& style, TextBitmap& out, std::string* error) {
  TTF_Font* font = Font(std::clamp(style.pixelSize, 1, 1024), style.bold, error);
  if (!font) return false;
  text_.assign(utf8);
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
