#include "platform/render/backend/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/render/Sprite.h"
#include "platform/render/backend/SpriteImage.h"

namespace bv {
namespace {
// The largest texture side made on any renderer: rasters are capped there too.
constexpr int kMaxSide = 4096;
// The software renderer's triangle filler multiplies texel coordinates by twice the triangle's
// area in half pixels in 32-bit integers: past about 2^31 it draws garbage, then reads outside the
// texture. Quads are cut into pieces that stay well under it.
constexpr double kTriangleBudget = double(1 << 30);
// Prepared copies' flags beside the mirroring bits.
constexpr uint32_t kTinted = 4u, kFaded = 8u, kBaked = 16u;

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

SdlRenderBackend::~SdlRenderBackend() {
  if (scratchCopy_) SDL_FreeSurface(scratchCopy_);
}

void SdlRenderBackend::Attach(SDL_Renderer* renderer, uint32_t targetFormat, SDL_Surface* target) {
  renderer_ = renderer;
  target_ = target;
  if (targetFormat == 0)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) targetFormat = SDL_GetWindowPixelFormat(window);
  spriteTextures_.reserve(256);
  prepared_.reserve(2048);
  spareCopies_.reserve(1024);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // 0 means no stated limit (the software renderer states none).
    int limit = kMaxSide;
    if (info.max_texture_width > 0) limit = std::min(limit, info.max_texture_width);
    if (info.max_texture_height > 0) limit = std::min(limit, info.max_texture_height);
    maxTextureSide_ = limit;
    // Only a format the renderer takes for textures, 32 bits a pixel and without a palette.
    for (Uint32 i = 0; i < info.num_texture_formats && targetFormat_ == 0; ++i)
      if (info.texture_formats[i] == targetFormat && SDL_BYTESPERPIXEL(targetFormat) == 4 &&
          !SDL_ISPIXELFORMAT_INDEXED(targetFormat))
        targetFormat_ = targetFormat;
    if (software_ && targetFormat_ != 0) {
      // Drawn into directly only where every channel is a byte of the pixel.
      if (SDL_PixelFormat* f = SDL_AllocFormat(targetFormat_)) {
        auto byteShift = [](Uint32 mask, Uint8 shift) { return mask == (0xFFu << shift) && shift % 8 == 0; };
        runsPossible_ = f->BytesPerPixel == 4 && byteShift(f->Rmask, f->Rshift) && byteShift(f->Gmask, f->Gshift) &&
                        byteShift(f->Bmask, f->Bshift) && (f->Amask == 0 || byteShift(f->Amask, f->Ashift));
        redShift_ = f->Rshift;
        greenShift_ = f->Gshift;
        blueShift_ = f->Bshift;
        alphaShift_ = f->Amask ? f->Ashift : -1;
        SDL_FreeFormat(f);
      }
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::ReleaseTextures() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  for (Twins& twins : textureTwins_) {
    for (SDL_Texture* t : twins.twins)
      if (t) SDL_DestroyTexture(t);
    for (auto& v : twins.baked)
      if (v.texture) SDL_DestroyTexture(v.texture);
  }
  textureTwins_.clear();
  for (auto& [id, t] : spriteTextures_) SDL_DestroyTexture(t);
  for (auto& [key, p] : prepared_) DestroyPrepared(p);
  textures_.clear();
  textureBands_.clear();
  spriteTextures_.clear();
  prepared_.clear();
  spareCopies_.clear();
  spareBytes_ = 0;
  if (scratchCopy_) SDL_FreeSurface(std::exchange(scratchCopy_, nullptr));
  rowFills_.clear();
  gradients_.clear();
  rasterUse_.clear();
  preparedBytes_ = 0;
}

void SdlRenderBackend::Clear(Color color) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Held back until something draws: a sky that covers the screen makes it needless.
  pendingClear_ = true;
  clearColour_ = color;
}

void SdlRenderBackend::FlushClear() {
  if (!pendingClear_) return;
  pendingClear_ = false;
  SDL_Color c = ToSdl(clearColour_);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  CountPixels(&PixelStats::filled, 0, 0, width(), height());
}

void SdlRenderBackend::CountPixels(uint64_t PixelStats::*kind, int x, int y, int w, int h) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width()), y1 = std::min(y + h, height());
  if (x1 > x0 && y1 > y0) pixels_.*kind += static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
}

void SdlRenderBackend::FillRect(const ScreenRect& rect, Color color) {
  FlushClear();
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
  SDL_RenderFillRectF(renderer_, &r);
  CountPixels(c.a == 255 ? &PixelStats::filled : &PixelStats::blended, static_cast<int>(rect.x),
              static_cast<int>(rect.y), static_cast<int>(rect.width), static_cast<int>(rect.height));
}

void SdlRenderBackend::DrawLine(Vector2 from, Vector2 to, Color color) {
  FlushClear();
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
  if (width > maxTextureSide_ || height > maxTextureSide_) {
    SetError("a texture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is larger than " +
             std::to_string(maxTextureSide_) + " a side, the most this renderer takes");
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
  size_t slot = 0;
  while (slot < textures_.size() && textures_[slot]) ++slot;
  if (slot == textures_.size()) {
    textures_.push_back(nullptr);
    textureSizes_.emplace_back();
    textureBands_.emplace_back();
    textureTwins_.emplace_back();
  }
  textures_[slot] = t;
  textureSizes_[slot] = {width, height};
  if (software_) {
    FindBands(rgba, width * 4, width, height, textureBands_[slot]);
    textureTwins_[slot].pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  }
  return static_cast<TextureId>(slot + 1);
}

bool SdlRenderBackend::UpdateTexture(TextureId texture, const uint8_t* rgba) {
  BV_ASSERT(KnownTexture(texture), "a texture this back end never made or already destroyed");
  if (texture == 0 || texture > textures_.size() || !textures_[texture - 1] || !rgba) return false;
  const auto [w, h] = textureSizes_[texture - 1];
  if (software_) {
    FindBands(rgba, w * 4, w, h, textureBands_[texture - 1]);
    Twins& twins = textureTwins_[texture - 1];
    std::copy(rgba, rgba + twins.pixels.size(), twins.pixels.begin());
    for (SDL_Texture* twin : twins.twins)
      if (twin) SDL_UpdateTexture(twin, nullptr, rgba, w * 4);
    // Baked again when next asked for, into the textures they have: a text's texture given to
    // the next text of its size makes none.
    for (auto& v : twins.baked) v.stale = true;
  }
  return SDL_UpdateTexture(textures_[texture - 1], nullptr, rgba, w * 4) == 0;
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
  BV_ASSERT(KnownTexture(texture), "a texture this back end never made or already destroyed");
  if (texture == 0 || texture > textures_.size() || !textures_[texture - 1]) return;
  SDL_DestroyTexture(textures_[texture - 1]);
  textures_[texture - 1] = nullptr;
  if (texture <= textureTwins_.size()) {
    Twins& twins = textureTwins_[texture - 1];
    for (SDL_Texture*& t : twins.twins)
      if (t) SDL_DestroyTexture(std::exchange(t, nullptr));
    for (auto& v : twins.baked)
      if (v.texture) SDL_DestroyTexture(std::exchange(v.texture, nullptr));
    twins.asked = {};
    twins.baseState = -1;
    twins.pixels.clear();
  }
}

void SdlRenderBackend::DrawTexture(TextureId texture, const ScreenRect& dest, const DrawOptions& options) {
  FlushClear();
  BV_ASSERT(KnownTexture(texture), "a texture this back end never made or already destroyed");
  if (texture == 0 || texture > textures_.size() || !textures_[texture - 1]) return;
  // Drawn at its own size on whole pixels (text): only the rows and columns that show anything.
  const auto [w, h] = textureSizes_[texture - 1];
  if (software_ && options.rotation == 0 && !options.flipX && !options.flipY && dest.width == static_cast<float>(w) &&
      dest.height == static_cast<float>(h) && dest.x == std::floor(dest.x) && dest.y == std::floor(dest.y)) {
    const SDL_Color m = ToSdl(options.color);
    const int state = (m.r != 255 || m.g != 255 || m.b != 255 ? 1 : 0) | (m.a != 255 ? 2 : 0);
    const uint32_t colour = static_cast<uint32_t>(m.r) | static_cast<uint32_t>(m.g) << 8 |
                            static_cast<uint32_t>(m.b) << 16 | static_cast<uint32_t>(m.a) << 24;
    if (state != 0)
      if (SDL_Texture* t = BakedTexture(texture - 1, colour)) {
        DrawBands(t, textureBands_[texture - 1], static_cast<int>(dest.x), static_cast<int>(dest.y), Color::White());
        return;
      }
    if (SDL_Texture* t = TextureForState(texture - 1, state)) {
      DrawBands(t, textureBands_[texture - 1], static_cast<int>(dest.x), static_cast<int>(dest.y), options.color);
      return;
    }
  }
  DrawQuad(textures_[texture - 1], RectCorners(dest, options), options.color);
}

const SpriteImage::Raster* SdlRenderBackend::SpriteRaster(const Sprite& sprite, float width, float height) {
  SpriteImage* image = sprite.image();
  if (!image) {
    SetError("sprite '" + sprite.path() + "' has no image: " + sprite.error());
    return nullptr;
  }
  const SpriteImage::Raster* raster =
      image->RasterFor(SpriteImage::ScaleToDraw(*image, width, height), maxTextureSide_);
  if (!raster) SetError("sprite '" + sprite.path() + "': " + image->lastError());
  return raster;
}

SDL_Texture* SdlRenderBackend::RasterTexture(const Sprite& sprite, const SpriteImage::Raster& raster) {
  if (auto it = spriteTextures_.find(raster.id); it != spriteTextures_.end()) return it->second;
  SDL_Surface* pixels = RasterPixels(*sprite.image(), raster);
  SDL_Texture* t = pixels ? SDL_CreateTextureFromSurface(renderer_, pixels) : nullptr;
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
  h ^= (static_cast<uint64_t>(k.colour) << 8 | k.flips) + 0x8CB92BA72F3D8DD7ull + (h >> 2);
  for (uint16_t side : k.slice) h = h * 31 + side;
  return static_cast<size_t>(h);
}

void SdlRenderBackend::FindBands(const uint8_t* rgba, int pitch, int width, int height, std::vector<Band>& out) {
  out.clear();
  // Rows are empty (nothing shows), opaque (every pixel covers) or mixed; runs of one kind make a
  // band, and a mixed band keeps only the columns where something shows.
  enum Kind { kEmpty, kOpaque, kMixed };
  int runStart = 0, runKind = -1, runX0 = width, runX1 = 0;
  auto flush = [&](int end) {
    if (runKind == kOpaque) out.push_back({runStart, end, 0, width, true});
    if (runKind == kMixed && runX1 > runX0) out.push_back({runStart, end, runX0, runX1, false});
  };
  for (int y = 0; y <= height; ++y) {
    int kind = -2, x0 = width, x1 = 0;
    if (y < height) {
      const uint8_t* row = rgba + static_cast<ptrdiff_t>(y) * pitch;
      bool opaque = true;
      for (int x = 0; x < width; ++x) {
        const uint8_t a = row[x * 4 + 3];
        if (a != 255) opaque = false;
        if (a != 0) {
          x0 = std::min(x0, x);
          x1 = x + 1;
        }
      }
      kind = opaque ? kOpaque : x1 > x0 ? kMixed : kEmpty;
    }
    if (kind != runKind) {
      flush(y);
      runStart = y;
      runKind = kind;
      runX0 = width;
      runX1 = 0;
    }
    runX0 = std::min(runX0, x0);
    runX1 = std::max(runX1, x1);
  }
  // Stripes would make a draw call per row; past a few bands one blended band is cheaper.
  constexpr size_t kMaxBands = 16;
  if (out.size() > kMaxBands) {
    Band all{out.front().y0, out.back().y1, width, 0, false};
    for (const Band& b : out) all.x0 = std::min(all.x0, b.x0), all.x1 = std::max(all.x1, b.x1);
    out.assign(1, all);
  }
}

void SdlRenderBackend::DrawBands(SDL_Texture* texture, const std::vector<Band>& bands, int left, int top, Color color) {
  FlushClear();
  SDL_Color m = ToSdl(color);
  if (m.a == 0) return;
  for (const Band& b : bands) {
    SDL_Texture* t = b.texture ? b.texture : texture;
    SDL_SetTextureColorMod(t, m.r, m.g, m.b);
    SDL_SetTextureAlphaMod(t, m.a);
    // A band's blend mode was fixed when it was made (a faded copy blends its opaque bands too).
    const bool copy = b.texture && b.opaque && m.a == 255;
    SDL_Rect src{b.texture ? 0 : b.x0, b.texture ? 0 : b.y0, b.x1 - b.x0, b.y1 - b.y0};
    SDL_Rect dst{left + b.x0, top + b.y0, src.w, src.h};
    SDL_RenderCopy(renderer_, t, &src, &dst);
    CountPixels(copy ? &PixelStats::copied : &PixelStats::blended, dst.x, dst.y, dst.w, dst.h);
  }
}

SDL_Texture* SdlRenderBackend::BakedTexture(size_t slot, uint32_t colour) {
  Twins& twins = textureTwins_[slot];
  for (auto& v : twins.baked)
    if (v.texture && !v.stale && v.colour == colour) {
      v.lastUsed = frame_;
      return v.texture;
    }
  bool askedBefore = false;
  for (auto& [c, f] : twins.asked)
    if (c == colour && f + 1 >= frame_) {
      askedBefore = f + 1 == frame_;
      f = frame_;
      if (!askedBefore) return nullptr;  // asked already this frame
    }
  if (!askedBefore) {
    auto& oldest = twins.asked[0].second <= twins.asked[1].second ? twins.asked[0] : twins.asked[1];
    oldest = {colour, frame_};
    return nullptr;
  }
  // A stale variant's texture first (it is made already), then an empty slot, then the least
  // recently used.
  auto rank = [](const Twins::Variant& v) { return v.texture && v.stale ? 0 : !v.texture ? 1 : 2; };
  auto* slotToUse = &twins.baked[0];
  for (auto& v : twins.baked)
    if (rank(v) < rank(*slotToUse) || (rank(v) == rank(*slotToUse) && v.lastUsed < slotToUse->lastUsed)) slotToUse = &v;
  const auto [w, h] = textureSizes_[slot];
  scratch_.resize(twins.pixels.size());
  const uint8_t mod[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 24)};
  for (size_t i = 0; i < scratch_.size(); ++i) scratch_[i] = static_cast<uint8_t>(twins.pixels[i] * mod[i & 3] / 255);
  SDL_Texture* t = std::exchange(slotToUse->texture, nullptr);
  if (!t) {
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  if (!t || SDL_UpdateTexture(t, nullptr, scratch_.data(), w * 4) != 0) {
    if (t) SDL_DestroyTexture(t);
    *slotToUse = {};
    return nullptr;
  }
  *slotToUse = {colour, t, frame_, false};
  return t;
}

SDL_Texture* SdlRenderBackend::TextureForState(size_t slot, int state) {
  Twins& twins = textureTwins_[slot];
  if (twins.baseState < 0) twins.baseState = state;
  if (twins.baseState == state) return textures_[slot];
  SDL_Texture*& twin = twins.twins[static_cast<size_t>(state)];
  if (!twin) {
    const auto [w, h] = textureSizes_[slot];
    twin = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!twin || SDL_UpdateTexture(twin, nullptr, twins.pixels.data(), w * 4) != 0) {
      if (twin) SDL_DestroyTexture(std::exchange(twin, nullptr));
      return nullptr;
    }
    SDL_SetTextureBlendMode(twin, SDL_BLENDMODE_BLEND);
  }
  return twin;
}

void SdlRenderBackend::DestroyPrepared(Prepared& prepared) {
  for (Band& b : prepared.bands)
    if (b.texture) SDL_DestroyTexture(b.texture);
  prepared.bands.clear();
}

SDL_Surface* SdlRenderBackend::RasterPixels(SpriteImage& image, const SpriteImage::Raster& raster) {
  auto [it, added] = rasterUse_.try_emplace(raster.id, RasterUse{image.weak_from_this(), frame_});
  it->second.lastUsed = frame_;
  it->second.released = false;
  return image.Pixels(raster);
}

void SdlRenderBackend::ReleaseIdlePixels(uint64_t usedBefore) {
  // An entry stays while its image lives (a new one would allocate when the raster is next used).
  for (auto it = rasterUse_.begin(); it != rasterUse_.end();) {
    auto image = it->second.image.lock();
    if (!image) {
      it = rasterUse_.erase(it);
      continue;
    }
    if (it->second.lastUsed < usedBefore && !it->second.released) {
      image->ReleasePixels(it->first);
      it->second.released = true;
    }
    ++it;
  }
}

const SdlRenderBackend::RowFill& SdlRenderBackend::RowFillOf(SpriteImage& image, const SpriteImage::Raster& raster) {
  auto [it, added] = rowFills_.try_emplace(raster.id);
  if (!added) return it->second;
  RowFill& fill = it->second;
  if (!raster.rows.empty()) {  // known from its rendering, so no pixels are read or kept
    fill.uniform = true;
    fill.rows = raster.rows;
    image.ReleasePixels(raster.id);
    rasterUse_.erase(raster.id);
    return fill;
  }
  const SDL_Surface* s = RasterPixels(image, raster);
  if (!s) return fill;
  const auto* bytes = static_cast<const uint8_t*>(s->pixels);
  fill.uniform = true;
  for (int y = 0; y < s->h && fill.uniform; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bytes + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 1; x < s->w && fill.uniform; ++x)
      if (row[x] != row[0]) fill.uniform = false;
  }
  if (fill.uniform) {
    fill.rows.resize(static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
      fill.rows[static_cast<size_t>(y)] =
          *reinterpret_cast<const uint32_t*>(bytes + static_cast<ptrdiff_t>(y) * s->pitch);
    // Drawn from its row colours from now on: the pixels (a sky is a screen's worth) go at once.
    image.ReleasePixels(raster.id);
    rasterUse_.erase(raster.id);
  }
  return fill;
}

void SdlRenderBackend::DrawRowFill(const RowFill& fill, int left, int top, int right, int bottom, bool flipY,
                                   Color color) {
  // Each screen row takes the colour the linear stretch would give it: the raster's rows
  // interpolated at the row's centre. Runs of one colour are one filled rectangle, copied unless
  // see-through (an anti-aliased last row, a fade).
  SDL_Color m = ToSdl(color);
  if (m.a == 0) return;
  const int x0 = std::max(left, 0), x1 = std::min(right, width());
  const int y0 = std::max(top, 0), y1 = std::min(bottom, height());
  if (x1 <= x0 || y1 <= y0) return;
  const int rows = static_cast<int>(fill.rows.size());
  const float scale = static_cast<float>(rows) / static_cast<float>(bottom - top);
  const uint8_t mod[4] = {m.r, m.g, m.b, m.a};
  const bool coversScreen = x0 == 0 && y0 == 0 && x1 == width() && y1 == height();
  auto colourAt = [&](int y) {
    int dy = y - top;
    if (flipY) dy = bottom - top - 1 - dy;
    float at = std::clamp((static_cast<float>(dy) + 0.5f) * scale - 0.5f, 0.f, static_cast<float>(rows - 1));
    const int i = static_cast<int>(at);
    const int j = std::min(i + 1, rows - 1);
    const float f = at - static_cast<float>(i);
    const auto* a = reinterpret_cast<const uint8_t*>(&fill.rows[static_cast<size_t>(i)]);
    const auto* b = reinterpret_cast<const uint8_t*>(&fill.rows[static_cast<size_t>(j)]);
    uint32_t packed = 0;
    for (int k = 0; k < 4; ++k) {
      const float v = (static_cast<float>(a[k]) + (static_cast<float>(b[k]) - a[k]) * f) * mod[k] / 255.f;
      packed |= static_cast<uint32_t>(std::lround(v)) << (8 * k);
    }
    return packed;
  };
  if (pendingClear_) {
    bool opaque = coversScreen;
    for (int y = y0; y < y1 && opaque; ++y) opaque = (colourAt(y) >> 24) == 255;
    if (opaque)
      pendingClear_ = false;  // every pixel is about to be filled
    else
      FlushClear();
  }
  int runStart = y0;
  uint32_t runColour = colourAt(y0);
  for (int y = y0 + 1; y <= y1; ++y) {
    const uint32_t c = y < y1 ? colourAt(y) : ~runColour;
    // Each filled rectangle costs a call into SDL; a row within one level of the run's colour
    // (the same opacity) joins it, which halves the calls of a smooth gradient or better.
    auto near = [](uint32_t a, uint32_t b) {
      if ((a >> 24) != (b >> 24)) return false;
      for (int k = 0; k < 24; k += 8)
        if (std::abs(static_cast<int>((a >> k) & 255) - static_cast<int>((b >> k) & 255)) > 1) return false;
      return true;
    };
    if (y < y1 && near(c, runColour)) continue;
    const uint8_t alpha = static_cast<uint8_t>(runColour >> 24);
    if (alpha != 0) {
      SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, runColour & 255, (runColour >> 8) & 255, (runColour >> 16) & 255, alpha);
      SDL_Rect r{x0, runStart, x1 - x0, y - runStart};
      SDL_RenderFillRect(renderer_, &r);
      CountPixels(alpha == 255 ? &PixelStats::filled : &PixelStats::blended, r.x, r.y, r.w, r.h);
    }
    runStart = y;
    runColour = c;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

const SdlRenderBackend::Prepared* SdlRenderBackend::PreparedCopy(SpriteImage& image, const SpriteImage::Raster& raster,
                                                                 const PreparedKey& key,
                                                                 const std::array<int, 4>* sourceSlice) {
  if (auto it = prepared_.find(key); it != prepared_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  SDL_Surface* pixels = RasterPixels(image, raster);
  if (!pixels) return nullptr;
  // A small copy (an icon's size as it pops, a character's part) is made in the top-left corner
  // of one surface kept for it, grown to the largest of them (a few small copies' worth at most):
  // one made in a frame allocates
  // nothing for its pixels there. A large one (a hill at a new zoom) has a surface of its own,
  // freed once its runs or bands are taken: kept, a surface grown to the widest and the tallest
  // of them would hold more than a screen's worth at the level's start, its peak of memory.
  const int scratchW = std::max(key.width, scratchCopy_ ? scratchCopy_->w : 0);
  const int scratchH = std::max(key.height, scratchCopy_ ? scratchCopy_->h : 0);
  const bool small = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4 <= kSmallCopyBytes &&
                     static_cast<size_t>(scratchW) * static_cast<size_t>(scratchH) * 4 <= 4 * kSmallCopyBytes;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> own(nullptr, SDL_FreeSurface);
  if (!small) {
    own.reset(SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!own) return nullptr;
  } else if (!scratchCopy_ || scratchCopy_->w < key.width || scratchCopy_->h < key.height) {
    if (scratchCopy_) SDL_FreeSurface(scratchCopy_);
    scratchCopy_ = SDL_CreateRGBSurfaceWithFormat(0, scratchW, scratchH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!scratchCopy_) return nullptr;
  }
  SDL_Surface* copy = small ? scratchCopy_ : own.get();
  if (small) scratchUsed_ = frame_;
  SDL_Rect whole{0, 0, key.width, key.height};
  SDL_FillRect(copy, &whole, 0);
  if (sourceSlice) {
    // Column and row edges of the nine cells in the raster and in the copy.
    const auto& in = *sourceSlice;
    const int sx[4] = {0, in[0], raster.width - in[2], raster.width};
    const int sy[4] = {0, in[1], raster.height - in[3], raster.height};
    const int dx[4] = {0, key.slice[0], key.width - key.slice[2], key.width};
    const int dy[4] = {0, key.slice[1], key.height - key.slice[3], key.height};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
        SDL_Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
        if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) SDL_SoftStretchLinear(pixels, &src, copy, &dst);
      }
  } else if (key.width == raster.width && key.height == raster.height) {
    SDL_Rect to = whole;
    SDL_BlitSurface(pixels, nullptr, copy, &to);
  } else {
    SDL_SoftStretchLinear(pixels, nullptr, copy, &whole);
  }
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
  if (key.flips & kBaked) {
    // The tint multiplied in as SDL's modulation would do it on every draw.
    const uint8_t mod[4] = {static_cast<uint8_t>(key.colour), static_cast<uint8_t>(key.colour >> 8),
                            static_cast<uint8_t>(key.colour >> 16), static_cast<uint8_t>(key.colour >> 24)};
    for (int y = 0; y < key.height; ++y) {
      uint8_t* row = bytes + static_cast<ptrdiff_t>(y) * copy->pitch;
      for (int x = 0; x < key.width * 4; ++x) row[x] = static_cast<uint8_t>(row[x] * mod[x & 3] / 255);
    }
  }
  // Soil and stone cover every pixel, hills and platforms their lower rows; copying those rows
  // without blending is several times cheaper on the software renderer, and see-through margins
  // are not drawn at all.
  Prepared prepared{frame_, 0, {}, {}};
  bool made = true;
  const bool faded = (key.flips & kFaded) || ((key.flips & kBaked) && (key.colour >> 24) != 255);
  // Drawn unmodulated: row runs drawn here. Tints and fades that change stay SDL's to modulate.
  if (runsPossible_ && !faded && !(key.flips & kTinted) && TargetPixels()) {
    // Into the room of a copy that went before when one is large enough, with its entry.
    PreparedMap::node_type node;
    auto take = [&](size_t rows, size_t runs, size_t shown) {
      size_t best = spareCopies_.size();
      for (size_t i = 0; i < spareCopies_.size(); ++i) {
        const Runs& r = spareCopies_[i].mapped().runs;
        if (r.rowStart.capacity() > rows && r.runs.capacity() >= runs && r.pixels.capacity() >= shown &&
            (best == spareCopies_.size() || r.pixels.capacity() < spareCopies_[best].mapped().runs.pixels.capacity()))
          best = i;
      }
      if (best == spareCopies_.size()) return &prepared.runs;
      node = std::move(spareCopies_[best]);
      spareCopies_[best] = std::move(spareCopies_.back());
      spareCopies_.pop_back();
      spareBytes_ -= SpareBytes(node.mapped().runs);
      return &node.mapped().runs;
    };
    if (Runs* runs = MakeRuns(static_cast<const uint8_t*>(copy->pixels), key.width, key.height, copy->pitch, take)) {
      const size_t bytes = runs->pixels.size() * sizeof(uint32_t) + runs->runs.size() * sizeof(Run) +
                           runs->rowStart.size() * sizeof(uint32_t);
      ++preparedMade_;
      preparedBytes_ += bytes;
      if (!node) {
        prepared.bytes = bytes;
        return &prepared_.emplace(key, std::move(prepared)).first->second;
      }
      node.key() = key;
      node.mapped().lastUsed = frame_;
      node.mapped().bytes = bytes;
      return &prepared_.insert(std::move(node)).position->second;
    }
    if (node) KeepSpare(std::move(node));
  }
  FindBands(bytes, copy->pitch, key.width, key.height, prepared.bands);
  for (Band& b : prepared.bands) {
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
        bytes + static_cast<ptrdiff_t>(b.y0) * copy->pitch + static_cast<ptrdiff_t>(b.x0) * 4, b.x1 - b.x0, b.y1 - b.y0,
        32, copy->pitch, SDL_PIXELFORMAT_RGBA32);
    // An opaque band drawn unmodulated is kept in the target's format: the software renderer then
    // copies its rows as they are, where from RGBA it converts every pixel. The pixels drawn are
    // the same (the conversion is exact for opaque pixels); blended bands stay RGBA, whose blend
    // is the one every screenshot was made with.
    if (part && b.opaque && !faded && !(key.flips & kTinted) && targetFormat_ != 0 &&
        targetFormat_ != SDL_PIXELFORMAT_RGBA32) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(part, targetFormat_, 0);
      SDL_FreeSurface(part);
      part = converted;
    }
    b.texture = part ? SDL_CreateTextureFromSurface(renderer_, part) : nullptr;
    if (part) SDL_FreeSurface(part);
    if (!b.texture) {
      made = false;
      break;
    }
    SDL_SetTextureBlendMode(b.texture, b.opaque && !faded ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    prepared.bytes += static_cast<size_t>(b.x1 - b.x0) * static_cast<size_t>(b.y1 - b.y0) * 4;
  }
  if (!made) {
    DestroyPrepared(prepared);
    return nullptr;
  }
  ++preparedMade_;
  preparedBytes_ += prepared.bytes;
  return &prepared_.emplace(key, std::move(prepared)).first->second;
}

SDL_Surface* SdlRenderBackend::TargetPixels() {
  if (target_) return target_;
  // The software renderer of a window draws into the window's surface; asked for each time, as a
  // resize replaces it.
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  return window ? SDL_GetWindowSurface(window) : nullptr;
}

size_t SdlRenderBackend::PreparedBudget() const {
  // Two screens' worth: what a frame draws, with room for what it drew a moment ago.
  if (budgetBytes_ != 0) return budgetBytes_;
  const size_t screen = static_cast<size_t>(std::max(width(), 0)) * static_cast<size_t>(std::max(height(), 0)) * 4;
  return std::max(size_t{4} << 20, 2 * screen);
}

template <typename Take>
SdlRenderBackend::Runs* SdlRenderBackend::MakeRuns(const uint8_t* pixels, int w, int h, int pitch, Take&& take) {
  if (w > 0xFFFF) return nullptr;
  // An opaque RGBA pixel in the target's format: every channel is a byte there.
  const int rs = redShift_, gs = greenShift_, bs = blueShift_, as = alphaShift_;
  auto native = [&](uint32_t rgba) {
    const auto* c = reinterpret_cast<const uint8_t*>(&rgba);
    return static_cast<uint32_t>(c[0]) << rs | static_cast<uint32_t>(c[1]) << gs | static_cast<uint32_t>(c[2]) << bs |
           (as >= 0 ? 0xFFu << as : 0u);
  };
  size_t shown = 0, runCount = 0;
  Runs* outp = nullptr;
  Runs counting;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      Runs& room = *take(static_cast<size_t>(h), runCount, shown);
      outp = &room;
      room.rowStart.clear();
      room.runs.clear();
      room.pixels.clear();
      // New room has a quarter more than this copy needs: the next of a zoom is a little larger,
      // and then fits in this one's room once it goes.
      if (room.pixels.capacity() < shown) {
        room.rowStart.reserve((static_cast<size_t>(h) + 1) * 5 / 4 + 1);
        room.runs.reserve(runCount * 5 / 4 + 1);
        room.pixels.reserve(shown * 5 / 4 + 1);
      }
      room.rowStart.reserve(static_cast<size_t>(h) + 1);
      room.runs.reserve(runCount);
      room.pixels.reserve(shown);
    }
    Runs& out = outp ? *outp : counting;  // the first pass only counts
    for (int y = 0; y < h; ++y) {
      const auto* rgba = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
      if (pass == 1) out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
      int x = 0;
      while (x < w) {
        const uint8_t a = reinterpret_cast<const uint8_t*>(&rgba[x])[3];
        if (a == 0) {
          ++x;
          continue;
        }
        const bool opaque = a == 255;
        int end = x + 1;
        while (end < w) {
          const uint8_t b = reinterpret_cast<const uint8_t*>(&rgba[end])[3];
          if (b == 0 || (b == 255) != opaque) break;
          ++end;
        }
        if (pass == 0) {
          shown += static_cast<size_t>(end - x);
          ++runCount;
        } else {
          out.runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), opaque,
                              static_cast<uint32_t>(out.pixels.size())});
          if (opaque)
            for (int i = x; i < end; ++i) out.pixels.push_back(native(rgba[i]));
          else
            out.pixels.insert(out.pixels.end(), rgba + x, rgba + end);
        }
        x = end;
      }
    }
  }
  outp->rowStart.push_back(static_cast<uint32_t>(outp->runs.size()));
  return outp;
}

size_t SdlRenderBackend::SpareBytes(const Runs& runs) {
  return runs.rowStart.capacity() * sizeof(uint32_t) + runs.runs.capacity() * sizeof(Run) +
         runs.pixels.capacity() * sizeof(uint32_t);
}

void SdlRenderBackend::KeepSpare(PreparedMap::node_type node) {
  // Within the budget with the copies in use, and a quarter of it at most; a copy past it lets
  // its memory go.
  const size_t bytes = SpareBytes(node.mapped().runs);
  if (!node.mapped().bands.empty() || spareBytes_ + bytes > PreparedBudget() / 4 ||
      preparedBytes_ + spareBytes_ + bytes > PreparedBudget() || spareCopies_.size() == spareCopies_.capacity())
    return;
  spareBytes_ += bytes;
  spareCopies_.push_back(std::move(node));
}

SdlRenderBackend::PreparedMap::iterator SdlRenderBackend::Retire(PreparedMap::iterator it) {
  DestroyPrepared(it->second);
  preparedBytes_ -= it->second.bytes;
  auto next = std::next(it);
  KeepSpare(prepared_.extract(it));
  return next;
}

void SdlRenderBackend::DrawRuns(const Runs& runs, int left, int top) {
  SDL_Surface* target = TargetPixels();
  if (!target || target->format->format != targetFormat_) return;
  // Whatever SDL still holds queued goes first, so that the order of drawing stays.
  SDL_RenderFlush(renderer_);
  SDL_Rect area{0, 0, target->w, target->h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&area, &clip, &area)) return;
  }
  const int rows = static_cast<int>(runs.rowStart.size()) - 1;
  const int y0 = std::max(top, area.y), y1 = std::min(top + rows, area.y + area.h);
  if (y0 >= y1) return;
  const int clipLeft = area.x, clipRight = area.x + area.w;
  const bool lock = SDL_MUSTLOCK(target);
  if (lock && SDL_LockSurface(target) != 0) return;
  const int rs = redShift_, gs = greenShift_, bs = blueShift_, as = alphaShift_;
  uint64_t copied = 0, blended = 0;
  for (int y = y0; y < y1; ++y) {
    auto* row =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
    const size_t r = static_cast<size_t>(y - top);
    for (uint32_t i = runs.rowStart[r]; i < runs.rowStart[r + 1]; ++i) {
      const Run& run = runs.runs[i];
      int x0 = left + run.x, x1 = x0 + run.count;
      const uint32_t* from = runs.pixels.data() + run.first;
      if (x0 < clipLeft) {
        from += clipLeft - x0;
        x0 = clipLeft;
      }
      x1 = std::min(x1, clipRight);
      if (x0 >= x1) continue;
      if (run.opaque) {
        std::copy(from, from + (x1 - x0), row + x0);
        copied += static_cast<uint64_t>(x1 - x0);
        continue;
      }
      blended += static_cast<uint64_t>(x1 - x0);
      // SDL's blend of an RGBA pixel that is neither clear nor opaque, to the same values:
      // d + (s - d) * a / 256 for each colour, a + d * (255 - a) / 256 for the alpha, rounded down.
      for (uint32_t* d = row + x0; d != row + x1; ++d, ++from) {
        const auto* src = reinterpret_cast<const uint8_t*>(from);
        const int a = src[3];
        const uint32_t px = *d;
        auto mix = [a](int s, int dc) { return static_cast<uint32_t>(dc + (((s - dc) * a) >> 8)) & 0xFFu; };
        uint32_t out = mix(src[0], static_cast<int>((px >> rs) & 0xFFu)) << rs |
                       mix(src[1], static_cast<int>((px >> gs) & 0xFFu)) << gs |
                       mix(src[2], static_cast<int>((px >> bs) & 0xFFu)) << bs;
        if (as >= 0) {
          const int da = static_cast<int>((px >> as) & 0xFFu);
          out |= static_cast<uint32_t>(a + ((da * (255 - a)) >> 8)) << as;
        } else {
          out |= px & ~(0xFFu << rs | 0xFFu << gs | 0xFFu << bs);
        }
        *d = out;
      }
    }
  }
  if (lock) SDL_UnlockSurface(target);
  pixels_.copied += copied;
  pixels_.blended += blended;
}

void SdlRenderBackend::DrawPrepared(const Prepared& prepared, int left, int top, Color color) {
  if (prepared.bands.empty() && !prepared.runs.rowStart.empty()) {
    FlushClear();
    DrawRuns(prepared.runs, left, top);
    return;
  }
  DrawBands(nullptr, prepared.bands, left, top, color);
}

void SdlRenderBackend::EvictPrepared(uint64_t keepFrom, uint64_t keepSmallFrom, size_t budget) {
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    if (it->second.lastUsed < (it->second.bytes <= kSmallCopyBytes ? keepSmallFrom : keepFrom)) {
      it = Retire(it);
    } else {
      ++it;
    }
  }
  // Over the budget, spare room goes first, then the least recently used copies; the frame just
  // presented keeps its own.
  while (!spareCopies_.empty() && preparedBytes_ + spareBytes_ > budget) {
    spareBytes_ -= SpareBytes(spareCopies_.back().mapped().runs);
    spareCopies_.pop_back();
  }
  while (preparedBytes_ > budget) {
    auto oldest = prepared_.end();
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it)
      if (it->second.lastUsed + 1 < frame_ &&
          (oldest == prepared_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == prepared_.end()) break;
    Retire(oldest);
  }
}

void SdlRenderBackend::EndFrame() {
  // Copies unused for about two seconds at 60 frames a second go, looked at once a second (a
  // zoom that comes back within them makes no new ones). Small ones (an icon's sizes as it pops
  // when a coin is taken, a character's parts) stay half a minute: they come back seconds later,
  // and cost little.
  constexpr uint64_t kKeepFrames = 120, kKeepSmallFrames = 1800;
  ++frame_;
  lastPixels_ = pixels_;
  pixels_ = {};
  // Raster pixels nothing was made from for a second go (they come back from the SVG, or from
  // the disk cache in a window, when a new size or a texture needs them).
  constexpr uint64_t kKeepPixelFrames = 60;
  if (frame_ % 60 == 0) {
    EvictPrepared(frame_ > kKeepFrames ? frame_ - kKeepFrames : 0,
                  frame_ > kKeepSmallFrames ? frame_ - kKeepSmallFrames : 0, PreparedBudget());
    ReleaseIdlePixels(frame_ > kKeepPixelFrames ? frame_ - kKeepPixelFrames : 0);
    // The small copies' surface goes too once none was made for a second, when it grew past one
    // small copy's worth: steady frames make none, and it would hold that for nothing.
    if (scratchCopy_ &&
        scratchUsed_ +
            kKeepPixelFrames<frame_&& static_cast<size_t>(scratchCopy_->pitch) * static_cast<size_t>(scratchCopy_->h)>
                kSmallCopyBytes)
      SDL_FreeSurface(std::exchange(scratchCopy_, nullptr));
  } else if (preparedBytes_ > PreparedBudget())
    EvictPrepared(0, 0, PreparedBudget());
}

SdlRenderBackend::PreparedKey SdlRenderBackend::HeldTintKey(const PreparedKey& plain, Color color, Color& drawColour) {
  // SDL's modulated blits have none of the plain ones' shortcuts for clear and solid pixels, so
  // a tint that holds (a plate's colour) is baked into a copy; one that changes every frame (a
  // fade) stays a modulation.
  drawColour = color;
  SDL_Color m = ToSdl(color);
  if (m.r == 255 && m.g == 255 && m.b == 255 && m.a == 255) return plain;
  PreparedKey baked = plain;
  baked.flips = (plain.flips & ~(kTinted | kFaded)) | kBaked;
  baked.colour = static_cast<uint32_t>(m.r) | static_cast<uint32_t>(m.g) << 8 | static_cast<uint32_t>(m.b) << 16 |
                 static_cast<uint32_t>(m.a) << 24;
  bool bake = prepared_.count(baked) != 0;
  if (!bake) {
    auto [it, added] = tintsAsked_.try_emplace(baked, frame_);
    bake = !added && it->second + 1 == frame_;
    it->second = frame_;
  }
  if (!bake) return plain;
  drawColour = Color::White();
  return baked;
}

bool SdlRenderBackend::DrawSprite(const Sprite& sprite, const ScreenRect& dest, const DrawOptions& options) {
  return DrawSpriteQuad(sprite, RectCorners(dest, options), options.color);
}

bool SdlRenderBackend::DrawSpriteQuad(const Sprite& sprite, const std::array<Vector2, 4>& c, Color color) {
  Vector2 u = c[1] - c[0], v = c[3] - c[0];
  float width = u.Length(), height = v.Length();
  if (width < 0.01f || height < 0.01f) return true;  // nothing to see
  constexpr float kEps = 1e-3f;
  bool upright = std::fabs(u.y) <= kEps * width && std::fabs(v.x) <= kEps * height;
  // A gradient image is drawn from the rows of the first raster it had at every size: no other
  // size is rendered (a sky as large as the screen, at each step of a zoom).
  const RowFill* knownFill = nullptr;
  if (software_ && upright && sprite.image())
    if (auto it = gradients_.find(sprite.image()); it != gradients_.end() && !it->second.image.expired())
      knownFill = &rowFills_[it->second.raster];
  const SpriteImage::Raster* raster = knownFill ? nullptr : SpriteRaster(sprite, width, height);
  if (!raster && !knownFill) {
    DrawPlaceholder(c);
    return false;
  }
  if (software_ && upright) {
    SDL_Color m = ToSdl(color);
    if (m.a == 0) return true;
    // Edges snap to whole pixels one by one (not position plus a rounded size), so sprites that
    // touch, such as the tiles of a ground strip, meet without a gap or an overlap.
    // Edges a rounding error either side of a half pixel round outwards: two separate objects
    // that meet (ground blocks, strips of tiles) then overlap by a pixel at worst instead of
    // leaving a one-pixel seam that flickers as the camera moves.
    constexpr float kSlack = 0.01f;
    const int left = static_cast<int>(std::lround(std::min(c[0].x, c[1].x) - kSlack));
    const int right = static_cast<int>(std::lround(std::max(c[0].x, c[1].x) + kSlack));
    const int top = static_cast<int>(std::lround(std::min(c[0].y, c[3].y) - kSlack));
    const int bottom = static_cast<int>(std::lround(std::max(c[0].y, c[3].y) + kSlack));
    // Tinted and faded draws have copies of their own: SDL re-maps a texture, and allocates,
    // whenever its modulation switches on or off (one foot sprite drawn shaded and plain).
    const uint32_t tinted = m.r != 255 || m.g != 255 || m.b != 255 ? kTinted : 0u;
    if (right <= left || bottom <= top) return true;
    // A vertical gradient (a sky) is the same at any width: filled rows, no copy to keep.
    if (knownFill) {
      DrawRowFill(*knownFill, left, top, right, bottom, v.y < 0, color);
      return true;
    }
    const RowFill& fill = RowFillOf(*sprite.image(), *raster);
    if (fill.uniform) {
      gradients_.insert_or_assign(sprite.image(), Gradient{sprite.image()->weak_from_this(), raster->id});
      DrawRowFill(fill, left, top, right, bottom, v.y < 0, color);
      return true;
    }
    // The copy's size comes from the sprite's size, not from its snapped edges: as a sprite moves,
    // edges snapped one by one span a pixel more or less (a hill 1134.4 pixels wide spans 1134 or
    // 1135), and each span would be a copy of its own. The copy takes the wider span, so it always
    // reaches the snapped edges (no seam); where they snap to the narrower one it overlaps its
    // right or bottom neighbour by a pixel. A size within the slack of whole pixels stays whole.
    const float spanX = std::fabs(c[1].x - c[0].x), spanY = std::fabs(c[3].y - c[0].y);
    const int copyWidth = std::max(right - left, static_cast<int>(std::ceil(spanX - kSlack)));
    const int copyHeight = std::max(bottom - top, static_cast<int>(std::ceil(spanY - kSlack)));
    const uint32_t mirrored = (u.x < 0 ? 1u : 0u) | (v.y < 0 ? 2u : 0u);
    PreparedKey key{raster->id, copyWidth, copyHeight, mirrored | tinted | (m.a != 255 ? kFaded : 0u)};
    Color drawColour = color;
    key = HeldTintKey(key, color, drawColour);
    // A copy larger than the renderer takes, or than a good part of the budget, is drawn scaled
    // from the raster instead.
    const size_t bytes = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4;
    if (key.width <= maxTextureSide_ && key.height <= maxTextureSide_ && bytes <= PreparedBudget() / 2)
      if (const Prepared* prepared = PreparedCopy(*sprite.image(), *raster, key)) {
        DrawPrepared(*prepared, left, top, drawColour);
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
  PreparedKey key{raster->id, width, height, 0u};
  key.slice = {static_cast<uint16_t>(px(cl, width)), static_cast<uint16_t>(px(ct, height)),
               static_cast<uint16_t>(px(cr, width)), static_cast<uint16_t>(px(cb, height))};
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (software_ && width <= maxTextureSide_ && height <= maxTextureSide_ && bytes <= PreparedBudget() / 2) {
    // One copy of the whole plate at its size, drawn 1:1 (nine stretches a frame are slow here).
    if (m.r != 255 || m.g != 255 || m.b != 255) key.flips |= kTinted;
    if (m.a != 255) key.flips |= kFaded;
    Color drawColour = color;
    const PreparedKey drawn = HeldTintKey(key, color, drawColour);
    if (const Prepared* prepared = PreparedCopy(*image, *raster, drawn, &source)) {
      DrawPrepared(*prepared, left, top, drawColour);
      return true;
    }
  }
  FlushClear();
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

int SdlRenderBackend::TextureSide(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 256;
  return std::max({w, h, 256});  // colours are interpolated the same way: 255 at the least
}

namespace {
// Two triangles per piece over a k x k grid of the quad; the grid points are computed once per
// point, so neighbouring pieces share their edges exactly.
void DrawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const std::array<Vector2, 4>& c, SDL_Color mod,
                  int pieces) {
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  auto at = [&](int i, int j) {
    const float u = static_cast<float>(i) / pieces, v = static_cast<float>(j) / pieces;
    Vector2 top = c[0] + (c[1] - c[0]) * u, bottom = c[3] + (c[2] - c[3]) * u;
    return top + (bottom - top) * v;
  };
  for (int j = 0; j < pieces; ++j)
    for (int i = 0; i < pieces; ++i) {
      const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      SDL_Vertex vertices[4];
      for (int k = 0; k < 4; ++k) {
        const Vector2 p = at(corner[k][0], corner[k][1]);
        vertices[k] = {
            {p.x, p.y}, mod, {static_cast<float>(corner[k][0]) / pieces, static_cast<float>(corner[k][1]) / pieces}};
      }
      SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
    }
}
}  // namespace

void SdlRenderBackend::DrawQuad(SDL_Texture* texture, const std::array<Vector2, 4>& c, Color color) {
  FlushClear();
  SDL_Color mod = ToSdl(color);
  Vector2 u = c[1] - c[0], v = c[3] - c[0];
  const float area = std::fabs(u.x * v.y - u.y * v.x);
  pixels_.blended += static_cast<uint64_t>(area);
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
  // Rotated, mirrored or sheared: textured triangles; the colour rides on the vertices.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  DrawGeometry(renderer_, texture, c, mod, GeometryPieces(TextureSide(texture), area));
}

int SdlRenderBackend::GeometryPieces(int textureSide, float area) const {
  if (!software_) return 1;
  // Each triangle's doubled area is the quad's area; in half pixels it is four times that.
  const double load = static_cast<double>(textureSide) * 4.0 * static_cast<double>(area) / kTriangleBudget;
  return load <= 1 ? 1 : std::min(64, static_cast<int>(std::ceil(std::sqrt(load))));
}

void SdlRenderBackend::DrawPlaceholder(const std::array<Vector2, 4>& c) {
  FlushClear();
  Vector2 u = c[1] - c[0], v = c[3] - c[0];
  const float area = std::fabs(u.x * v.y - u.y * v.x);
  DrawGeometry(renderer_, nullptr, c, SDL_Color{255, 0, 255, 255}, GeometryPieces(256, area));
}

bool SdlRenderBackend::ReadPixels(PixelBuffer& out) {
  FlushClear();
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
