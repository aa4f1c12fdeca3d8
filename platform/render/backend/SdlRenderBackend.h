#pragma once
// The drawing both back ends share, over one SDL renderer: textures, sprite textures per raster,
// quads, read-back and screenshots. Back-end header: SDL types are only named, never included,
// and only WindowBackend and OffscreenBackend build on it.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/backend/SpriteImage.h"

struct SDL_Renderer;
struct SDL_Surface;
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
  size_t preparedBytes() const { return preparedBytes_; }
  // Prepared copies made so far, evictions included (a camera sweep that repeats adds none).
  uint64_t preparedMade() const { return preparedMade_; }
  // The byte budget of the prepared copies: beyond it the least recently used go first. 0, the
  // default, is two screens' worth (at least 4 MB).
  void setPreparedBudget(size_t bytes) { budgetBytes_ = bytes; }
  size_t PreparedBudget() const;
  // The largest texture side this back end makes: the renderer's own limit, or for the software
  // renderer one its blitter copes with.
  int maxTextureSide() const { return maxTextureSide_; }

  // Pixels written in the last presented frame, by how they were written: blended (per-pixel
  // alpha or a fade), copied (opaque, no blending) and filled (clears, solid rows and rects).
  // Sprites are counted on the software path, where the cost follows the pixels.
  struct PixelStats {
    uint64_t blended = 0, copied = 0, filled = 0;
  };
  const PixelStats& lastFramePixels() const { return lastPixels_; }

 protected:
  SdlRenderBackend() = default;
  // The subclass owns the renderer; textures made here are released by ReleaseTextures, which the
  // subclass calls before it destroys the renderer. `targetFormat` is the pixel format the
  // renderer draws into (an SDL_PixelFormatEnum); 0 asks the renderer's window.
  // `target` is the surface a software renderer draws into when there is no window (the
  // window's own surface is asked for otherwise).
  void Attach(SDL_Renderer* renderer, uint32_t targetFormat = 0, SDL_Surface* target = nullptr);
  void ReleaseTextures();
  // Subclasses call it when a frame is presented: prepared copies unused for a while go.
  void EndFrame();
  bool WritePng(const PixelBuffer& pixels, const std::string& path);
  SDL_Renderer* renderer() const { return renderer_; }
  // Performs a Clear that nothing has made needless yet; subclasses call it before presenting.
  void FlushClear();
  void SetError(std::string message) { lastError_ = std::move(message); }

 private:
  struct PreparedKey {
    uint64_t raster;
    int width, height;
    uint32_t flips;
    uint32_t colour = 0;  // a baked tint (RGBA bytes), or 0
    // A nine-slice copy: the corners' sizes in output pixels (left, top, right, bottom); all 0
    // for a plain scaled copy.
    std::array<uint16_t, 4> slice{};
    bool operator==(const PreparedKey&) const = default;
  };
  struct PreparedHash {
    size_t operator()(const PreparedKey& k) const;
  };
  // A run of rows of a prepared copy drawn in one go: fully opaque rows are copied without
  // blending, rows with any see-through pixel are blended over their columns that show anything,
  // and rows with nothing in them are not drawn at all. Each band of a prepared copy is a texture
  // of its own with its blend mode fixed: SDL re-maps a surface, and allocates, whenever its
  // blend mode changes.
  struct Band {
    int y0, y1, x0, x1;
    bool opaque;
    SDL_Texture* texture = nullptr;  // prepared copies only: the band's pixels
  };
  // A prepared copy drawn by this back end itself on the software path, row by row into the
  // target's pixels: see-through pixels are skipped, opaque runs are copied as they are (kept in
  // the target's format) and the pixels between are blended as SDL blends a texture, to the same
  // values. Only what shows is kept.
  struct Run {
    uint16_t x, count;
    bool opaque;
    uint32_t first;  // into `pixels`
  };
  struct Runs {
    std::vector<uint32_t> rowStart;  // per row, into `runs`; one more than the rows
    std::vector<Run> runs;
    std::vector<uint32_t> pixels;  // opaque ones in the target's format, the others RGBA bytes
  };
  struct Prepared {
    uint64_t lastUsed;
    size_t bytes;
    std::vector<Band> bands;  // empty when drawn from `runs`
    Runs runs;
  };
  // What the software path learns of a raster once: whether each row is one colour (a sky
  // gradient), and then those colours, so that it is drawn as filled rows at any size.
  struct RowFill {
    bool uniform = false;
    std::vector<uint32_t> rows;  // RGBA bytes as laid out in memory
  };

  const SpriteImage::Raster* SpriteRaster(const Sprite& sprite, float width, float height);
  SDL_Texture* RasterTexture(const Sprite& sprite, const SpriteImage::Raster& raster);
  // The copy for key; `opaque` tells whether it may be drawn without blending.
  // sourceSlice: for a key with a slice, the corners' sizes in the raster's pixels.
  const Prepared* PreparedCopy(SpriteImage& image, const SpriteImage::Raster& raster, const PreparedKey& key,
                               const std::array<int, 4>* sourceSlice = nullptr);
  // The key of the copy to draw with `color`: a tint or fade held since the last frame is baked
  // into a copy of its own (drawColour becomes white); one that changes every frame stays a
  // modulation.
  PreparedKey HeldTintKey(const PreparedKey& plain, Color color, Color& drawColour);
  // The raster's pixels, noted as used now: pixels nothing needed for a while are released (what
  // is drawn comes from copies and textures made from them).
  SDL_Surface* RasterPixels(SpriteImage& image, const SpriteImage::Raster& raster);
  void ReleaseIdlePixels(uint64_t usedBefore);
  static void FindBands(const uint8_t* rgba, int pitch, int width, int height, std::vector<Band>& out);
  // Draws a prepared copy with its top-left corner at (left, top).
  void DrawPrepared(const Prepared& prepared, int left, int top, Color color);
  // The pixels the software renderer draws into, or nullptr where they cannot be reached.
  SDL_Surface* TargetPixels();
  // The runs of a copy's pixels, into the Runs `take(rows, runs, shown)` gives once their counts
  // are known; nullptr when they cannot be made.
  template <typename Take>
  Runs* MakeRuns(const uint8_t* pixels, int width, int height, int pitch, Take&& take);
  void DrawRuns(const Runs& runs, int left, int top);
  // `texture` holds the bands that have no texture of their own (always blended).
  void DrawBands(SDL_Texture* texture, const std::vector<Band>& bands, int left, int top, Color color);
  static void DestroyPrepared(Prepared& prepared);
  void CountPixels(uint64_t PixelStats::*kind, int x, int y, int width, int height);
  const RowFill& RowFillOf(SpriteImage& image, const SpriteImage::Raster& raster);
  void DrawRowFill(const RowFill& fill, int left, int top, int right, int bottom, bool flipY, Color color);
  // Copies last used before keepFrom go (keepSmallFrom for those of kSmallCopyBytes or less),
  // then the least recently used while over the budget.
  static constexpr size_t kSmallCopyBytes = 64 << 10;
  void EvictPrepared(uint64_t keepFrom, uint64_t keepSmallFrom, size_t budget);
  void DrawQuad(SDL_Texture* texture, const std::array<Vector2, 4>& corners, Color color);
  // The larger side of a texture in texels (at least 256: colours interpolate the same way).
  static int TextureSide(SDL_Texture* texture);
  // How many pieces a side a quad of this texture and area is cut into.
  int GeometryPieces(int textureSide, float area) const;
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
  // The format of the pixels drawn into: opaque bands are kept in it, so that drawing them is a
  // plain row copy rather than a conversion of every pixel (0: unknown, bands stay RGBA).
  uint32_t targetFormat_ = 0;
  SDL_Surface* target_ = nullptr;
  // Drawing straight into the target's pixels: its format is 32 bits a pixel with 8-bit channels
  // at these shifts (alphaShift_ < 0: none).
  bool runsPossible_ = false;
  int redShift_ = 0, greenShift_ = 0, blueShift_ = 0, alphaShift_ = -1;
  bool pendingClear_ = false;
  Color clearColour_;
  int maxTextureSide_ = 4096;
  uint64_t frame_ = 0;
  size_t preparedBytes_ = 0;
  size_t budgetBytes_ = 0;
  uint64_t preparedMade_ = 0;
  using PreparedMap = std::unordered_map<PreparedKey, Prepared, PreparedHash>;
  PreparedMap prepared_;
  // Copies that went (unused, or over the budget), kept with their entries and room: the next
  // copy that fits is made in them, so that a zoom that comes back makes its copies again without
  // allocating. Only drawn-here copies (runs); at most a quarter of the budget of room, and within the budget with the
  // copies in use.
  std::vector<PreparedMap::node_type> spareCopies_;
  size_t spareBytes_ = 0;
  SDL_Surface* scratchCopy_ = nullptr;  // where copies are made before their runs are taken
  uint64_t scratchUsed_ = 0;
  static size_t SpareBytes(const Runs& runs);
  void KeepSpare(PreparedMap::node_type node);
  // Takes a copy out of use, its entry and room kept when they may be; the next entry.
  PreparedMap::iterator Retire(PreparedMap::iterator it);
  std::unordered_map<uint64_t, RowFill> rowFills_;  // by raster id
  // Tinted draws asked for in a frame, by the key their baked copy would have: a tint asked for
  // two frames running is baked into a copy of its own, drawn without modulation.
  std::unordered_map<PreparedKey, uint64_t, PreparedHash> tintsAsked_;
  struct RasterUse {
    std::weak_ptr<SpriteImage> image;
    uint64_t lastUsed;
    bool released = false;
  };
  std::unordered_map<uint64_t, RasterUse> rasterUse_;
  struct Gradient {
    std::weak_ptr<SpriteImage> image;  // the key is only compared while this lives
    uint64_t raster;
  };
  std::unordered_map<const SpriteImage*, Gradient> gradients_;  // by raster id, while its pixels are held
  PixelStats pixels_, lastPixels_;
  std::vector<SDL_Texture*> textures_;  // by TextureId - 1; freed slots are null
  std::vector<std::pair<int, int>> textureSizes_;
  std::vector<std::vector<Band>> textureBands_;
  // Software path: a texture drawn in more than one modulation state (text and its shadow) has a
  // twin per state, made from its kept pixels, so that no texture switches state within a frame.
  // A colour drawn two frames running is baked into a variant of its own (text and its shadow
  // in their colours), drawn without modulation.
  struct Twins {
    int baseState = -1;  // the state the texture itself serves, once drawn
    std::array<SDL_Texture*, 4> twins{};
    struct Variant {
      uint32_t colour = 0;
      SDL_Texture* texture = nullptr;
      uint64_t lastUsed = 0;
      bool stale = false;  // the texture's pixels changed since: baked again into it when asked
    };
    std::array<Variant, 3> baked{};
    std::array<std::pair<uint32_t, uint64_t>, 2> asked{};  // colour, frame
    std::vector<uint8_t> pixels;
  };
  std::vector<Twins> textureTwins_;
  std::vector<uint8_t> scratch_;
  SDL_Texture* TextureForState(size_t slot, int state);
  // The baked variant of the texture in `colour` (RGBA bytes), or nullptr to draw it modulated.
  SDL_Texture* BakedTexture(size_t slot, uint32_t colour);
  std::unordered_map<uint64_t, SDL_Texture*> spriteTextures_;  // by raster id
  PixelBuffer screenshot_;
  std::string lastError_;
};

}  // namespace bv
