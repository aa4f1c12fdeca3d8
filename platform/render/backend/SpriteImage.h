#pragma once
// The pixels behind one image file: a PNG decoded once, or an SVG kept as text and rasterised at
// the sizes the screen asks for, each size once, on first draw (an SVG that declares its width
// and height in whole pixels is not rasterised at load; other SVGs are, to learn their size). Shared by every sprite
// and every back end that names the file. Back-end header: only the render back-end sources include it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace bv {

class SpriteImage : public std::enable_shared_from_this<SpriteImage> {
 public:
  struct Raster {
    uint64_t id = 0;  // unique in the process: back ends key their textures by it
    // RGBA32, owned by the image. A vector image's pixels may be released once a back end has
    // made what it draws from them; Pixels() renders them again, under the same id.
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    int bucket = 0;
    bool failed = false;  // this size does not render (not retried)
    // A vector raster whose every row is one colour (a sky): each row's RGBA32 pixel, top to
    // bottom. It can be drawn from these alone; read from the disk cache it comes without pixels
    // until Pixels() is asked.
    std::vector<uint32_t> rows;
  };

  // nullptr with a message when the file is missing, of an unknown kind or does not decode.
  static std::shared_ptr<SpriteImage> Load(const std::string& file, std::string& error);
  ~SpriteImage();
  SpriteImage(const SpriteImage&) = delete;
  SpriteImage& operator=(const SpriteImage&) = delete;

  const std::string& file() const { return file_; }
  bool isVector() const { return !svg_.empty(); }
  // Natural size in pixels (an SVG's own width and height).
  int width() const { return width_; }
  int height() const { return height_; }

  // A raster to draw at `scale` times the natural size. Vector images are rendered per size
  // bucket (steps of 2^(1/4), about 19 %), rounded up so that drawing only ever shrinks a raster a
  // little; a bitmap has its one raster. nullptr when rendering fails: lastError() says why.
  // Safe from any thread; the pointer stays valid as long as the image.
  // `maxSide` caps the raster's larger side (a renderer's texture limit): a vector image steps
  // down to a bucket that fits, a bitmap larger than it is refused.
  const Raster* RasterFor(float scale, int maxSide = 4096);
  std::string lastError() const;

  // Starts rendering the raster RasterFor(scale, maxSide) gives, on a background thread, when it
  // is not there yet: a window names what its first frame will draw, and the sizes render side
  // by side, the largest first. A RasterFor of a size being rendered waits for it; one that comes
  // before the work started renders it itself (the work then finds it done). Nothing for bitmaps.
  void Prefetch(float scale, int maxSide = 4096);
  // Waits until every prefetch has finished (FlushDiskCache waits for them too).
  static void FinishPrefetches();

  // The raster's pixels, rendered again if they were released; nullptr when that fails.
  SDL_Surface* Pixels(const Raster& raster);
  // Frees a vector image's raster pixels (a bitmap keeps its only copy). The raster stays.
  void ReleasePixels(uint64_t rasterId);

  // An SVG's width and height attributes when both are whole pixels ("64", "64px"): the size a
  // rasteriser gives it. False for anything else.
  static bool SvgDeclaredSize(std::string_view svg, int& width, int& height);

  // A folder where SVG rasters are kept between runs (the app sets it for windowed runs; empty,
  // the default, keeps none). Files are named by a hash of the SVG's text and the size, and each
  // holds the hash and size again: a file that does not match, or is short, is rendered anew.
  // Rasters are written to it in the background; FlushDiskCache waits for those writes (before
  // the process ends, and in tests), prefetches included.
  static void SetDiskCache(std::string folder);
  static void FlushDiskCache();
  // Cache writes started and not yet joined (a finished one is joined when the next starts).
  static size_t PendingCacheWrites();

  // The scale RasterFor is asked for when the image is drawn w x h output pixels: the larger of
  // the two stretches, so neither side is drawn from fewer pixels than it shows.
  static float ScaleToDraw(const SpriteImage& image, float width, float height) {
    return std::max(width / static_cast<float>(image.width()), height / static_cast<float>(image.height()));
  }
  static int BucketFor(float scale);
  static float BucketScale(int bucket);
  // Rasterisations done in this process, loads included (tests and benchmarks).
  static uint64_t Rasterizations();

 private:
  SpriteImage() = default;
  int BucketWithin(float scale, int maxSide) const;
  const Raster* Rasterize(int bucket);  // mutex held
  // The raster of a bucket, from the disk cache or rendered: its pixels and size, and its rows'
  // colours when every row is one colour. A cached raster of rows has pixels only when asked.
  SDL_Surface* Render(int bucket, bool pixels, int& width, int& height, std::vector<uint32_t>& rows);  // mutex held

  mutable std::mutex mutex_;
  std::string file_;
  std::string svg_;
  uint64_t svgHash_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::unique_ptr<Raster>> rasters_;
  std::vector<int> prefetched_;  // buckets handed to the background, done or not
  std::string lastError_;
};

}  // namespace bv
