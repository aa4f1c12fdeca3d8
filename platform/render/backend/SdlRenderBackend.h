#pragma once
// The drawing both back ends share, over one SDL renderer: textures, sprite textures per raster,
// quads, read-back and screenshots. Back-end header: SDL types are only named, never included,
// and only WindowBackend and OffscreenBackend build on it.
#include <array>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/backend/SpriteImage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bv {

class SdlRenderBackend : public RenderBackend {
 public:
  ~SdlRenderBackend() override;

  void Clear(Color color) override;
  void FillRect(const ScreenRect& rect, Color color) override;
  void DrawLine(Vector2 from, Vector2 to, Color color) override;
  void SetClip(const ScreenRect* clip) override;

  TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
  bool UpdateTexture(TextureId texture, const uint8_t* rgba) override;
  void DestroyTexture(TextureId texture) override;
  void DrawTexture(TextureId texture, const ScreenRect& dest, const DrawOptions& options) override;

  bool DrawSprite(const Sprite& sprite, const ScreenRect& dest, const DrawOptions& options) override;
  bool DrawSpriteQuad(const Sprite& sprite, const std::array<Vector2, 4>& corners, Color color) override;
  bool DrawSpriteSliced(const Sprite& sprite, const ScreenRect& dest, const SliceBorder& border, float borderScale,
                        Color color) override;

  bool ReadPixels(PixelBuffer& out) override;
  bool SaveScreenshot(const std::string& path) override;
  const std::string& lastError() const override { return lastError_; }

  // Textures made from sprite rasters so far, and the software renderer's prepared copies
  // (tests, benchmarks).
  size_t spriteTextureCount() const { return spriteTextures_.size(); }
  size_t preparedTextureCount() const { return prepared_.size(); }

 protected:
  SdlRenderBackend() = default;
  // The subclass owns the renderer; textures made here are released by ReleaseTextures, which the
  // subclass calls before it destroys the renderer.
  void Attach(SDL_Renderer* renderer);
  void ReleaseTextures();
  // Subclasses call it when a frame is presented: prepared copies unused for a while go.
  void EndFrame();
  bool WritePng(const PixelBuffer& pixels, const std::string& path);
  SDL_Renderer* renderer() const { return renderer_; }
  void SetError(std::string message) { lastError_ = std::move(message); }

 private:
  struct PreparedKey {
    uint64_t raster;
    int width, height;
    uint32_t flips;
    // A nine-slice copy: the corners' sizes in output pixels (left, top, right, bottom); all 0
    // for a plain scaled copy.
    std::array<uint16_t, 4> slice{};
    bool operator==(const PreparedKey&) const = default;
  };
  struct PreparedHash {
    size_t operator()(const PreparedKey& k) const;
  };
  struct Prepared {
    SDL_Texture* texture;
    uint64_t lastUsed;
    size_t bytes;
    bool opaque;  // every pixel fully opaque: drawn without blending unless faded
  };

  const SpriteImage::Raster* SpriteRaster(const Sprite& sprite, float width, float height);
  SDL_Texture* RasterTexture(const Sprite& sprite, const SpriteImage::Raster& raster);
  // The copy for key; `opaque` tells whether it may be drawn without blending.
  // sourceSlice: for a key with a slice, the corners' sizes in the raster's pixels.
  SDL_Texture* PreparedTexture(const SpriteImage::Raster& raster, const PreparedKey& key, bool& opaque,
                               const std::array<int, 4>* sourceSlice = nullptr);
  void DrawQuad(SDL_Texture* texture, const std::array<Vector2, 4>& corners, Color color);
  void DrawPlaceholder(const std::array<Vector2, 4>& corners);
  // 0 (none) or a texture made here and not destroyed.
  bool KnownTexture(TextureId texture) const {
    return texture <= textures_.size() && (texture == 0 || textures_[texture - 1]);
  }

  SDL_Renderer* renderer_ = nullptr;
  // The software renderer scales and mirrors pixel by pixel on every draw, several times slower
  // than a plain copy; for it an upright sprite is drawn from a copy prepared at the exact size
  // and mirroring, kept while it is used. Sizes that change every frame (zooms, scale tweens)
  // would pile up copies, hence the byte budget.
  bool software_ = false;
  uint64_t frame_ = 0;
  size_t preparedBytes_ = 0;
  std::unordered_map<PreparedKey, Prepared, PreparedHash> prepared_;
  std::vector<SDL_Texture*> textures_;  // by TextureId - 1; freed slots are null
  std::vector<std::pair<int, int>> textureSizes_;
  std::unordered_map<uint64_t, SDL_Texture*> spriteTextures_;  // by raster id
  PixelBuffer screenshot_;
  std::string lastError_;
};

}  // namespace bv
