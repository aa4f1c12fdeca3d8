#include "platform/render/backend/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Assert.h"
#include "platform/render/Sprite.h"
#include "platform/render/backend/SpriteImage.h"

namespace bv {
namespace {
SDL_Color ToSdl(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

// Corners (image top-left, top-right, bottom-right, bottom-left) of a rectangle drawn with flips
// and a rotation about its pivot.
std::array<Vector2, 4> RectCorners(const ScreenRect& r, const DrawOptions& o) {
  float left = r.x, right = r.x + r.width, top = r.y, bottom = r.y + r.height;
  if (o.flipX) std::swap(left, right);
  if (o.flipY) std::swap(top, bottom);
  std::array<Vector2, 4> c = {Vector2{left, top}, Vector2{right, top}, Vector2{right, bottom}, Vector2{left, bottom}};
  if (o.rotation != 0) {
    Vector2 pivot{r.x + o.pivot.x * r.width, r.y + o.pivot.y * r.height};
    float radians = o.rotation * std::numbers::pi_v<float> / 180.f;
    float cs = std::cos(radians), sn = std::sin(radians);
    for (Vector2& p : c) {
      Vector2 d = p - pivot;
      p = {pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
    }
  }
  return c;
}
}  // namespace

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::Attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  spriteTextures_.reserve(256);
  prepared_.reserve(512);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::ReleaseTextures() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [id, t] : spriteTextures_) SDL_DestroyTexture(t);
  for (auto& [key, p] : prepared_) SDL_DestroyTexture(p.texture);
  textures_.clear();
  spriteTextures_.clear();
  prepared_.clear();
  preparedBytes_ = 0;
}

void SdlRenderBackend::Clear(Color color) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderBackend::FillRect(const ScreenRect& rect, Color color) {
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderBackend::DrawLine(Vector2 from, Vector2 to, Color color) {
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderDrawLineF(renderer_, from.x, from.y, to.x, to.y);
}

void SdlRenderBackend::SetClip(const ScreenRect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Whole pixels that the rectangle covers at least half of.
  int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
  int x1 = static_cast<int>(std::lround(clip->x + clip->width));
  int y1 = static_cast<int>(std::lround(clip->y + clip->height));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &r);
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) {
    SetError("a texture needs a positive size and pixels");
    return 0;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t || SDL_UpdateTexture(t, nullptr, rgba, width * 4) != 0) {
    SetError(std::string("cannot make a texture: ") + SDL_GetError());
    if (t) SDL_DestroyTexture(t);
    return 0;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  for (size_t i = 0; i < textures_.size(); ++i)
    if (!textures_[i]) {
      textures_[i] = t;
      textureSizes_[i] = {width, height};
      return static_cast<TextureId>(i + 1);
    }
  textures_.push_back(t);
  textureSizes_.emplace_back(width, height);
  return static_cast<TextureId>(textures_.size());
}

bool SdlRenderBackend::UpdateTexture(TextureId texture, const uint8_t* rgba) {
  BV_ASSERT(KnownTexture(texture), "a texture this back end never made or already destroyed");
  if (texture == 0 || texture > textures_.size() || !textures_[texture - 1] || !rgba) return false;
  return SDL_UpdateTexture(textures_[texture - 1], nullptr, rgba, textureSizes_[texture - 1].first * 4) == 0;
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
  BV_ASSERT(KnownTexture(texture), "a texture this back end never made or already destroyed");
  if (texture == 0 || texture > textures_.size() || !textures_[texture - 1]) return;
  SDL_DestroyTexture(textures_[texture - 1]);
  textures_[texture - 1] = nullptr;
}

void SdlRenderBackend::DrawTexture(TextureId texture, const ScreenRect& dest, const DrawOptions& options) {
  BV_ASSERT(KnownTexture(texture), "a texture this back end never made or already destroyed");
  if (texture == 0 || texture > textures_.size() || !textures_[texture - 1]) return;
  DrawQuad(textures_[texture - 1], RectCorners(dest, options), options.color);
}

const SpriteImage::Raster* SdlRenderBackend::SpriteRaster(const Sprite& sprite, float width, float height) {
  SpriteImage* image = sprite.image();
  if (!image) {
    SetError("sprite '" + sprite.path() + "' has no image: " + sprite.error());
    return nullptr;
  }
  float scale = std::max(width / static_cast<float>(image->width()), height / static_cast<float>(image->height()));
  const SpriteImage::Raster* raster = image->RasterFor(scale);
  if (!raster) SetError("sprite '" + sprite.path() + "': " + image->lastError());
  return raster;
}

SDL_Texture* SdlRenderBackend::RasterTexture(const Sprite& sprite, const SpriteImage::Raster& raster) {
  if (auto it = spriteTextures_.find(raster.id); it != spriteTextures_.end()) return it->second;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, raster.surface);
  if (!t) {
    SetError("sprite '" + sprite.path() + "': cannot make a texture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  spriteTextures_.emplace(raster.id, t);
  return t;
}

size_t SdlRenderBackend::PreparedHash::operator()(const PreparedKey& k) const {
  uint64_t h = k.raster * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(k.width) << 32 | static_cast<uint32_t>(k.height)) + 0x632BE59BD9B4E019ull + (h << 6);
  h ^= k.flips + 0x8CB92BA72F3D8DD7ull + (h >> 2);
  for (uint16_t side : k.slice) h = h * 31 + side;
  return static_cast<size_t>(h);
}

SDL_Texture* SdlRenderBackend::PreparedTexture(const SpriteImage::Raster& raster, const PreparedKey& key, bool& opaque,
                                               const std::array<int, 4>* sourceSlice) {
  if (auto it = prepared_.find(key); it != prepared_.end()) {
    it->second.lastUsed = frame_;
    opaque = it->second.opaque;
    return it->second.texture;
  }
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!copy) return nullptr;
  if (sourceSlice) {
    // Column and row edges of the nine cells in the raster and in the copy.
    const auto& in = *sourceSlice;
    const int sx[4] = {0, in[0], raster.width - in[2], raster.width};
    const int sy[4] = {0, in[1], raster.height - in[3], raster.height};
    const int dx[4] = {0, key.slice[0], key.width - key.slice[2], key.width};
    const int dy[4] = {0, key.slice[1], key.height - key.slice[3], key.height};
    SDL_FillRect(copy, nullptr, 0);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
        SDL_Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
        if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) SDL_SoftStretchLinear(raster.surface, &src, copy, &dst);
      }
  } else if (key.width == raster.width && key.height == raster.height)
    SDL_BlitSurface(raster.surface, nullptr, copy, nullptr);
  else
    SDL_SoftStretchLinear(raster.surface, nullptr, copy, nullptr);
  auto* bytes = static_cast<uint8_t*>(copy->pixels);
  if (key.flips & 1u)
    for (int y = 0; y < key.height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(bytes + static_cast<ptrdiff_t>(y) * copy->pitch);
      std::reverse(row, row + key.width);
    }
  if (key.flips & 2u)
    for (int y = 0; y < key.height / 2; ++y) {
      auto* a = reinterpret_cast<uint32_t*>(bytes + static_cast<ptrdiff_t>(y) * copy->pitch);
      auto* b = reinterpret_cast<uint32_t*>(bytes + static_cast<ptrdiff_t>(key.height - 1 - y) * copy->pitch);
      std::swap_ranges(a, a + key.width, b);
    }
  // Sky, soil and stone cover every pixel; copying them without blending is several times
  // cheaper on the software renderer.
  opaque = true;
  for (int y = 0; y < key.height && opaque; ++y) {
    const uint8_t* row = bytes + static_cast<ptrdiff_t>(y) * copy->pitch;
    for (int x = 0; x < key.width; ++x)
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, copy);
  SDL_FreeSurface(copy);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  size_t size = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4;
  prepared_.emplace(key, Prepared{t, frame_, size, opaque});
  preparedBytes_ += size;
  return t;
}

void SdlRenderBackend::EndFrame() {
  // Copies unused for about two seconds at 60 frames a second go, looked at once a second; over
  // the budget, every copy the frame just presented did not use goes at once.
  constexpr uint64_t kKeepFrames = 120;
  constexpr size_t kBudgetBytes = size_t{64} << 20;
  bool overBudget = preparedBytes_ > kBudgetBytes;
  ++frame_;
  if (frame_ % 60 != 0 && !overBudget) return;
  uint64_t keepFrom = overBudget ? frame_ - 1 : (frame_ > kKeepFrames ? frame_ - kKeepFrames : 0);
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    if (it->second.lastUsed < keepFrom) {
      SDL_DestroyTexture(it->second.texture);
      preparedBytes_ -= it->second.bytes;
      it = prepared_.erase(it);
    } else {
      ++it;
    }
  }
}

bool SdlRenderBackend::DrawSprite(const Sprite& sprite, const ScreenRect& dest, const DrawOptions& options) {
  return DrawSpriteQuad(sprite, RectCorners(dest, options), options.color);
}

bool SdlRenderBackend::DrawSpriteQuad(const Sprite& sprite, const std::array<Vector2, 4>& c, Color color) {
  Vector2 u = c[1] - c[0], v = c[3] - c[0];
  float width = u.Length(), height = v.Length();
  if (width < 0.01f || height < 0.01f) return true;  // nothing to see
  const SpriteImage::Raster* raster = SpriteRaster(sprite, width, height);
  if (!raster) {
    DrawPlaceholder(c);
    return false;
  }
  constexpr float kEps = 1e-3f;
  bool upright = std::fabs(u.y) <= kEps * width && std::fabs(v.x) <= kEps * height;
  if (software_ && upright) {
    SDL_Color m = ToSdl(color);
    if (m.a == 0) return true;
    // Edges snap to whole pixels one by one (not position plus a rounded size), so sprites that
    // touch, such as the tiles of a ground strip, meet without a gap or an overlap.
    const int left = static_cast<int>(std::lround(std::min(c[0].x, c[1].x)));
    const int right = static_cast<int>(std::lround(std::max(c[0].x, c[1].x)));
    const int top = static_cast<int>(std::lround(std::min(c[0].y, c[3].y)));
    const int bottom = static_cast<int>(std::lround(std::max(c[0].y, c[3].y)));
    PreparedKey key{raster->id, right - left, bottom - top, (u.x < 0 ? 1u : 0u) | (v.y < 0 ? 2u : 0u), {}};
    if (key.width <= 0 || key.height <= 0) return true;
    bool opaque = false;
    if (SDL_Texture* t = PreparedTexture(*raster, key, opaque)) {
      // Tints stay a per-draw modulation: baking them in would make a copy per frame of a fade.
      SDL_SetTextureColorMod(t, m.r, m.g, m.b);
      SDL_SetTextureAlphaMod(t, m.a);
      SDL_SetTextureBlendMode(t, opaque && m.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_Rect dst{left, top, key.width, key.height};
      SDL_RenderCopy(renderer_, t, nullptr, &dst);
      return true;
    }
  }
  SDL_Texture* texture = RasterTexture(sprite, *raster);
  if (!texture) {
    DrawPlaceholder(c);
    return false;
  }
  DrawQuad(texture, c, color);
  return true;
}

bool SdlRenderBackend::DrawSpriteSliced(const Sprite& sprite, const ScreenRect& dest, const SliceBorder& border,
                                        float borderScale, Color color) {
  SpriteImage* image = sprite.image();
  const int left = static_cast<int>(std::lround(dest.x)), top = static_cast<int>(std::lround(dest.y));
  const int width = static_cast<int>(std::lround(dest.x + dest.width)) - left;
  const int height = static_cast<int>(std::lround(dest.y + dest.height)) - top;
  if (width <= 0 || height <= 0) return true;
  if (!image || !(borderScale > 0)) {
    DrawOptions options;
    options.color = color;
    return DrawSprite(sprite, dest, options);
  }
  SDL_Color m = ToSdl(color);
  if (m.a == 0) return true;
  // The raster that draws the corners at about their size.
  const float iw = static_cast<float>(image->width()), ih = static_cast<float>(image->height());
  const SpriteImage::Raster* raster = SpriteRaster(sprite, iw * borderScale, ih * borderScale);
  if (!raster) {
    DrawPlaceholder(RectCorners(dest, DrawOptions{}));
    return false;
  }
  // Corners in output pixels, shrunk together where the rectangle is smaller than two of them.
  float cl = std::max(border.left, 0.f) * borderScale, cr = std::max(border.right, 0.f) * borderScale;
  float ct = std::max(border.top, 0.f) * borderScale, cb = std::max(border.bottom, 0.f) * borderScale;
  if (cl + cr > static_cast<float>(width)) {
    float k = static_cast<float>(width) / (cl + cr);
    cl *= k;
    cr *= k;
  }
  if (ct + cb > static_cast<float>(height)) {
    float k = static_cast<float>(height) / (ct + cb);
    ct *= k;
    cb *= k;
  }
  const float fx = static_cast<float>(raster->width) / iw, fy = static_cast<float>(raster->height) / ih;
  auto px = [](float v, int limit) { return std::clamp(static_cast<int>(std::lround(v)), 0, limit); };
  const std::array<int, 4> source{px(border.left * fx, raster->width), px(border.top * fy, raster->height),
                                  px(border.right * fx, raster->width), px(border.bottom * fy, raster->height)};
  PreparedKey key{raster->id, width, height, 0u, {}};
  key.slice = {static_cast<uint16_t>(px(cl, width)), static_cast<uint16_t>(px(ct, height)),
               static_cast<uint16_t>(px(cr, width)), static_cast<uint16_t>(px(cb, height))};
  if (software_) {
    // One copy of the whole plate at its size, drawn 1:1 (nine stretches a frame are slow here).
    bool opaque = false;
    if (SDL_Texture* t = PreparedTexture(*raster, key, opaque, &source)) {
      SDL_SetTextureColorMod(t, m.r, m.g, m.b);
      SDL_SetTextureAlphaMod(t, m.a);
      SDL_SetTextureBlendMode(t, opaque && m.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_Rect dst{left, top, width, height};
      SDL_RenderCopy(renderer_, t, nullptr, &dst);
      return true;
    }
  }
  SDL_Texture* texture = RasterTexture(sprite, *raster);
  if (!texture) {
    DrawPlaceholder(RectCorners(dest, DrawOptions{}));
    return false;
  }
  SDL_SetTextureColorMod(texture, m.r, m.g, m.b);
  SDL_SetTextureAlphaMod(texture, m.a);
  const int sx[4] = {0, source[0], raster->width - source[2], raster->width};
  const int sy[4] = {0, source[1], raster->height - source[3], raster->height};
  const int dx[4] = {left, left + key.slice[0], left + width - key.slice[2], left + width};
  const int dy[4] = {top, top + key.slice[1], top + height - key.slice[3], top + height};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      SDL_Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) SDL_RenderCopy(renderer_, texture, &src, &dst);
    }
  return true;
}

void SdlRenderBackend::DrawQuad(SDL_Texture* texture, const std::array<Vector2, 4>& c, Color color) {
  SDL_Color mod = ToSdl(color);
  Vector2 u = c[1] - c[0], v = c[3] - c[0];
  // Upright and not mirrored: a plain copy, which every renderer does fastest (the software one
  // with linear filtering).
  constexpr float kEps = 1e-3f;
  if (u.x > 0 && v.y > 0 && std::fabs(u.y) <= kEps * u.x && std::fabs(v.x) <= kEps * v.y) {
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_FRect dst{c[0].x, c[0].y, u.x, v.y};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return;
  }
  // Rotated, mirrored or sheared: two textured triangles; the colour rides on the vertices.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  static const SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = {{c[static_cast<size_t>(i)].x, c[static_cast<size_t>(i)].y}, mod, kUv[i]};
  SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

void SdlRenderBackend::DrawPlaceholder(const std::array<Vector2, 4>& c) {
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_Color magenta{255, 0, 255, 255};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i)
    vertices[i] = {{c[static_cast<size_t>(i)].x, c[static_cast<size_t>(i)].y}, magenta, {0, 0}};
  SDL_RenderGeometry(renderer_, nullptr, vertices, 4, kIndices, 6);
}

bool SdlRenderBackend::ReadPixels(PixelBuffer& out) {
  int w = width(), h = height();
  if (w <= 0 || h <= 0) {
    SetError("nothing to read: the surface is empty");
    return false;
  }
  out.width = w;
  out.height = h;
  out.bytes.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.bytes.data(), w * 4) != 0) {
    SetError(std::string("cannot read pixels: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlRenderBackend::WritePng(const PixelBuffer& pixels, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.bytes.data()), pixels.width,
                                                      pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    SetError(std::string("cannot write a screenshot: ") + SDL_GetError());
    return false;
  }
  // Our own stream, so its close is checked: a full disk shows only when the last buffer goes out,
  // and IMG_SavePNG drops that error.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
  bool ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
  if (rw && SDL_RWclose(rw) != 0) ok = false;
  if (!ok) SetError("cannot write the screenshot '" + path + "': " + SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

bool SdlRenderBackend::SaveScreenshot(const std::string& path) {
  return ReadPixels(screenshot_) && WritePng(screenshot_, path);
}

}  // namespace bv
