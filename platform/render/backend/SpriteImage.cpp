#include "platform/render/backend/SpriteImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/ContentFiles.h"

namespace bv {
namespace {
std::atomic<uint64_t> gRasterizations{0};
std::atomic<uint64_t> gNextRasterId{1};

// Largest side a raster may have; beyond it the texture costs more than any screen shows.
constexpr int kMaxRasterSide = 4096;
// Largest side an image file may declare, checked before any raster work.
constexpr int kMaxImageSide = 4096;
// Larger than any image we ship by far.
constexpr size_t kMaxImageBytes = 16u << 20;
constexpr int kBucketsPerOctave = 4;
constexpr int kMinBucket = -8 * kBucketsPerOctave;
constexpr int kMaxBucket = 4 * kBucketsPerOctave;

bool EndsWith(const std::string& s, const char* suffix) {
  std::string lower = s;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string suf(suffix);
  return lower.size() >= suf.size() && lower.compare(lower.size() - suf.size(), suf.size(), suf) == 0;
}

SDL_Surface* ToRgba32(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return converted;
}

SDL_Surface* RenderSvg(const std::string& svg, int width) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, 0) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  return ToRgba32(s);
}

// FNV-1a: a cache key, not a defence against anyone.
uint64_t HashOf(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

std::mutex gCacheMutex;
std::string& CacheFolder() {
  static std::string folder;
  return folder;
}
// Writes in flight: a first run should not wait on the disk before it draws. Finished ones are
// joined when the next starts, so a long session does not keep a returned thread (and its stack)
// for every size it ever rendered.
struct CacheWrite {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};
std::vector<CacheWrite>& CacheWrites() {
  static std::vector<CacheWrite> writes;
  return writes;
}
// Caller holds gCacheMutex.
void StartCacheWrite(std::function<void()> work) {
  auto& writes = CacheWrites();
  for (auto it = writes.begin(); it != writes.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = writes.erase(it);
    } else {
      ++it;
    }
  }
  auto done = std::make_shared<std::atomic<bool>>(false);
  writes.push_back({std::thread([work = std::move(work), done] {
                      work();
                      done->store(true);
                    }),
                    done});
}

struct CacheHeader {
  char magic[8];
  uint64_t hash;
  int32_t width, height;
};
constexpr char kCacheMagic[8] = {'B', 'V', 'R', 'A', 'S', 'T', '0', '1'};
// A raster whose every row is one colour (a sky) is kept as its rows' colours alone.
constexpr char kRowsMagic[8] = {'B', 'V', 'R', 'O', 'W', 'S', '0', '1'};

// Each row's colour, top to bottom, when every row of s is one colour; else nothing.
std::vector<uint32_t> UniformRows(const SDL_Surface* s) {
  const auto* bytes = static_cast<const uint8_t*>(s->pixels);
  auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(bytes + static_cast<ptrdiff_t>(y) * s->pitch); };
  for (int y = 0; y < s->h; ++y)
    for (int x = 1; x < s->w; ++x)
      if (row(y)[x] != row(y)[0]) return {};
  std::vector<uint32_t> rows(static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y) rows[static_cast<size_t>(y)] = row(y)[0];
  return rows;
}

// The raster the rows stand for: each row filled with its colour.
SDL_Surface* FromRows(const std::vector<uint32_t>& rows, int width) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(rows.size()), 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; s && y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    std::fill(row, row + width, rows[static_cast<size_t>(y)]);
  }
  return s;
}

std::string CachePath(const std::string& folder, uint64_t hash, int width) {
  char name[64];
  std::snprintf(name, sizeof name, "/%016llx-%d.rgba", static_cast<unsigned long long>(hash), width);
  return folder + name;
}

// A cached raster's pixels stay in the file's pages: mapped, not copied, so a warm start reads
// a screen-sized sky without filling fresh memory with it. The mapping rides on the surface.
struct Mapping {
  void* base;
  size_t bytes;
};

void FreeSurface(SDL_Surface* s) {
  if (!s) return;
  auto* mapping = (s->flags & SDL_PREALLOC) ? static_cast<Mapping*>(s->userdata) : nullptr;
  SDL_FreeSurface(s);
  if (mapping) {
    munmap(mapping->base, mapping->bytes);
    delete mapping;
  }
}

// A raster from the cache folder: its pixels, or for a file of rows their colours and the size
// (no surface). Nothing when the folder has none that matches: a file of another kind, hash or
// size, or one cut short.
SDL_Surface* ReadCached(const std::string& path, uint64_t hash, std::vector<uint32_t>& rows, int& width, int& height) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  CacheHeader header{};
  SDL_Surface* surface = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && pread(fd, &header, sizeof header, 0) == sizeof header &&
      header.hash == hash && header.width > 0 && header.height > 0 && header.width <= kMaxRasterSide &&
      header.height <= kMaxRasterSide) {
    const size_t row = static_cast<size_t>(header.width) * 4;
    const size_t bytes = sizeof header + row * static_cast<size_t>(header.height);
    const size_t rowBytes = sizeof header + 4 * static_cast<size_t>(header.height);
    if (std::memcmp(header.magic, kRowsMagic, 8) == 0 && static_cast<size_t>(st.st_size) == rowBytes) {
      rows.resize(static_cast<size_t>(header.height));
      const auto want = static_cast<ssize_t>(rows.size() * 4);
      if (pread(fd, rows.data(), static_cast<size_t>(want), sizeof header) == want) {
        width = header.width;
        height = header.height;
      } else {
        rows.clear();
      }
    } else if (std::memcmp(header.magic, kCacheMagic, 8) == 0 && static_cast<size_t>(st.st_size) == bytes) {
      // Private and writable: whoever draws from the pixels may touch them; the file never changes.
      void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
      if (base != MAP_FAILED) {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<uint8_t*>(base) + sizeof header, header.width,
                                                     header.height, 32, static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
        if (surface)
          surface->userdata = new Mapping{base, bytes};
        else
          munmap(base, bytes);
      }
    }
  }
  close(fd);
  return surface;
}

// Written beside and renamed into place, so a reader never sees half a file. With rows, only
// their colours are written.
void WriteCached(const std::string& path, uint64_t hash, int width, int height, const SDL_Surface* s,
                 const std::vector<uint32_t>& rows) {
  const std::string temporary = path + ".part";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return;
  CacheHeader header{};
  std::memcpy(header.magic, rows.empty() ? kCacheMagic : kRowsMagic, 8);
  header.hash = hash;
  header.width = width;
  header.height = height;
  bool ok = std::fwrite(&header, sizeof header, 1, f) == 1;
  if (!rows.empty() || !s) {
    ok = ok && std::fwrite(rows.data(), 4, rows.size(), f) == rows.size();
  } else {
    const size_t row = static_cast<size_t>(s->w) * 4;
    for (int y = 0; ok && y < s->h; ++y)
      ok = std::fwrite(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, 1, row, f) == row;
  }
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

// Prefetched rasters, rendered by a few threads of their own, the largest job first: a frame
// waits for its largest image, so that one should not queue behind small ones.
class PrefetchPool {
 public:
  struct Job {
    std::shared_ptr<SpriteImage> image;
    float scale;
    int maxSide;
    double pixels;
  };

  ~PrefetchPool() { Finish(); }

  void Add(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    std::push_heap(jobs_.begin(), jobs_.end(), Smaller);
    // One thread per job up to the limit: a frame's few large images start at once.
    if (live_ < Limit() && live_ < jobs_.size() + busy_) {
      ++live_;
      threads_.emplace_back([this] { Work(); });
    }
    wake_.notify_one();
  }

  // Lets the queue run dry, then ends the threads (the next Add starts them again).
  void Finish() {
    std::vector<std::thread> threads;
    {
      std::unique_lock lock(mutex_);
      idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
      stopping_ = true;
      threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& t : threads) t.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }

 private:
  static bool Smaller(const Job& a, const Job& b) { return a.pixels < b.pixels; }
  static size_t Limit() {
    // Leaves the drawing thread a core of its own.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) {  // stopping
        --live_;
        SDL_TLSCleanup();  // SDL's per-thread state (its error text), which a thread it did not start keeps
        return;
      }
      std::pop_heap(jobs_.begin(), jobs_.end(), Smaller);
      Job job = std::move(jobs_.back());
      jobs_.pop_back();
      ++busy_;
      lock.unlock();
      job.image->RasterFor(job.scale, job.maxSide);
      job.image.reset();
      lock.lock();
      --busy_;
      if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<Job> jobs_;  // a heap, largest on top
  std::vector<std::thread> threads_;
  size_t busy_ = 0;
  size_t live_ = 0;  // threads not yet returned (threads_ also holds returned ones until joined)
  bool stopping_ = false;
};

PrefetchPool& Prefetches() {
  static PrefetchPool pool;
  return pool;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of attribute `name` inside one start tag, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !IsSpace(tag[at - 1])) continue;  // "stroke-width" is not "width"
    size_t i = at + name.size();
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i++];
    size_t end = tag.find(quote, i);
    if (end == std::string_view::npos) return {};
    return tag.substr(i, end - i);
  }
  return {};
}

// A whole number of pixels ("120", "120px"), or 0 for anything else (units, fractions,
// percentages), whose size only the rasteriser can tell. Any number of digits: a size too large
// saturates, so it is refused rather than mistaken for "no size" and rasterised.
int WholePixels(std::string_view v) {
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  if (v.ends_with("px")) v.remove_suffix(2);
  if (v.empty()) return 0;
  long long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return 0;
    n = std::min(n * 10 + (c - '0'), 1'000'000'000LL);
  }
  return static_cast<int>(n);
}

// The size a PNG's header declares (the IHDR chunk comes first), before anything is decoded.
bool PngDeclaredSize(const std::string& bytes, long long& width, long long& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&](size_t at) {
    long long v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  width = be32(16);
  height = be32(20);
  return true;
}
}  // namespace

bool SpriteImage::SvgDeclaredSize(std::string_view svg, int& width, int& height) {
  size_t at = svg.find("<svg");
  while (at != std::string_view::npos && at + 4 < svg.size() && !IsSpace(svg[at + 4])) at = svg.find("<svg", at + 4);
  if (at == std::string_view::npos || at + 4 >= svg.size()) return false;
  size_t end = svg.find('>', at);
  if (end == std::string_view::npos) return false;
  std::string_view tag = svg.substr(at, end - at);
  const int w = WholePixels(Attribute(tag, "width"));
  const int h = WholePixels(Attribute(tag, "height"));
  if (w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  return true;
}

std::shared_ptr<SpriteImage> SpriteImage::Load(const std::string& file, std::string& error) {
  std::shared_ptr<SpriteImage> image(new SpriteImage());
  image->file_ = file;
  bool svg = EndsWith(file, ".svg");
  if (!svg && !EndsWith(file, ".png")) {
    error = "'" + file + "' is neither an .svg nor a .png image";
    return nullptr;
  }
  std::string bytes, why;
  if (ContentFiles::Read(file, bytes, why, kMaxImageBytes) != ContentFiles::ReadResult::Ok) {
    error = "cannot open image '" + file + "' (" + why + ")";
    return nullptr;
  }
  auto tooLarge = [&](long long w, long long h) {
    if (w <= kMaxImageSide && h <= kMaxImageSide) return false;
    error = "image '" + file + "' declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
            std::to_string(kMaxImageSide) + " a side";
    return true;
  };
  SDL_Surface* surface = nullptr;
  if (svg) {
    image->svg_ = std::move(bytes);
    // The rasteriser's version is part of the key: another SDL_image may draw other pixels.
    const SDL_version* version = IMG_Linked_Version();
    image->svgHash_ =
        HashOf(image->svg_) ^
        ((uint64_t{version->major} << 16 | uint64_t{version->minor} << 8 | version->patch) * 0x9E3779B97F4A7C15ull);
    // SDL_image leaks its parse result when an SVG yields no size, so text that is plainly not
    // an SVG is turned away here.
    if (image->svg_.find("<svg") == std::string::npos) {
      error = "image '" + file + "' is not an SVG document";
      return nullptr;
    }
    // Sized by its own width and height: nothing is rasterised until something draws it, so a
    // headless run never decodes an image. Any other size takes a decode to learn.
    if (SvgDeclaredSize(image->svg_, image->width_, image->height_))
      return tooLarge(image->width_, image->height_) ? nullptr : image;
    surface = RenderSvg(image->svg_, 0);
  } else {
    long long w = 0, h = 0;
    if (PngDeclaredSize(bytes, w, h) && tooLarge(w, h)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    surface = rw ? ToRgba32(IMG_LoadPNG_RW(rw)) : nullptr;
    if (rw) SDL_RWclose(rw);
  }
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    error = "image '" + file + "' does not decode: " + (surface ? "it is empty" : SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  if (tooLarge(surface->w, surface->h)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  ++gRasterizations;
  image->width_ = surface->w;
  image->height_ = surface->h;
  auto raster = std::make_unique<Raster>();
  raster->id = gNextRasterId++;
  raster->surface = surface;
  raster->width = surface->w;
  raster->height = surface->h;
  raster->bucket = 0;
  image->rasters_.push_back(std::move(raster));
  return image;
}

SpriteImage::~SpriteImage() {
  for (auto& r : rasters_) FreeSurface(r->surface);
}

int SpriteImage::BucketFor(float scale) {
  if (!(scale > 0)) return kMinBucket;
  // The small slack keeps an exact bucket scale (1, 2, 0.5...) in its own bucket despite rounding.
  int b = static_cast<int>(std::ceil(std::log2(scale) * kBucketsPerOctave - 1e-3f));
  return std::clamp(b, kMinBucket, kMaxBucket);
}

float SpriteImage::BucketScale(int bucket) { return std::exp2(static_cast<float>(bucket) / kBucketsPerOctave); }

uint64_t SpriteImage::Rasterizations() { return gRasterizations.load(); }

size_t SpriteImage::PendingCacheWrites() {
  std::lock_guard lock(gCacheMutex);
  return CacheWrites().size();
}

std::string SpriteImage::lastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

int SpriteImage::BucketWithin(float scale, int maxSide) const {
  const int cap = std::clamp(maxSide, 1, kMaxRasterSide);
  int bucket = BucketFor(scale);
  // Keep the larger side within the cap by stepping down whole buckets.
  while (bucket > kMinBucket && std::max(width_, height_) * BucketScale(bucket) > static_cast<float>(cap)) --bucket;
  return bucket;
}

const SpriteImage::Raster* SpriteImage::RasterFor(float scale, int maxSide) {
  std::lock_guard lock(mutex_);
  if (svg_.empty()) {
    const int cap = std::clamp(maxSide, 1, kMaxRasterSide);
    if (rasters_.empty()) return nullptr;
    if (std::max(width_, height_) <= cap) return rasters_.front().get();
    lastError_ = "image '" + file_ + "' is " + std::to_string(width_) + "x" + std::to_string(height_) +
                 " pixels, larger than the renderer's limit of " + std::to_string(cap) + " a side";
    return nullptr;
  }
  const int bucket = BucketWithin(scale, maxSide);
  for (auto& r : rasters_)
    if (r->bucket == bucket) return r->failed ? nullptr : r.get();
  return Rasterize(bucket);
}

void SpriteImage::Prefetch(float scale, int maxSide) {
  double pixels = 0;
  {
    std::lock_guard lock(mutex_);
    if (svg_.empty()) return;
    const int bucket = BucketWithin(scale, maxSide);
    for (auto& r : rasters_)
      if (r->bucket == bucket) return;
    if (std::find(prefetched_.begin(), prefetched_.end(), bucket) != prefetched_.end()) return;
    prefetched_.push_back(bucket);
    const double side = BucketScale(bucket);
    pixels = width_ * side * height_ * side;
  }
  Prefetches().Add({shared_from_this(), scale, maxSide, pixels});
}

void SpriteImage::FinishPrefetches() { Prefetches().Finish(); }

void SpriteImage::FlushDiskCache() {
  FinishPrefetches();  // they may still write
  std::vector<CacheWrite> writes;
  {
    std::lock_guard lock(gCacheMutex);
    writes.swap(CacheWrites());
  }
  for (CacheWrite& w : writes) w.thread.join();
}

void SpriteImage::SetDiskCache(std::string folder) {
  FlushDiskCache();
  std::lock_guard lock(gCacheMutex);
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  CacheFolder() = std::move(folder);
}

SDL_Surface* SpriteImage::Render(int bucket, bool pixels, int& width, int& height, std::vector<uint32_t>& rows) {
  width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * BucketScale(bucket))));
  height = 0;
  rows.clear();
  std::string cached;
  {
    std::lock_guard lock(gCacheMutex);
    if (!CacheFolder().empty()) cached = CachePath(CacheFolder(), svgHash_, bucket == 0 ? 0 : width);
  }
  if (!cached.empty()) {
    int w = 0, h = 0;
    if (SDL_Surface* surface = ReadCached(cached, svgHash_, rows, w, h)) {
      width = surface->w;
      height = surface->h;
      return surface;
    }
    if (!rows.empty()) {
      width = w;
      height = h;
      return pixels ? FromRows(rows, w) : nullptr;
    }
  }
  // The natural size renders the file as it is, the same pixels a decode at load would give.
  SDL_Surface* surface = RenderSvg(svg_, bucket == 0 ? 0 : width);
  // SDL_image sizes its result by rounding the scaled size up in floating point, so some widths
  // come out a pixel wider and taller than asked, with an empty last column and a faint last row:
  // a seam wherever two tiles meet. The raster is cut back to the size asked for.
  const int cutHeight = std::max(1, static_cast<int>(std::lround(static_cast<double>(height_) * width / width_)));
  if (surface && bucket != 0 && surface->w == width + 1 && surface->h <= cutHeight + 1) {
    SDL_Surface* cut =
        SDL_CreateRGBSurfaceWithFormat(0, width, std::min(surface->h, cutHeight), 32, SDL_PIXELFORMAT_RGBA32);
    if (cut) {
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(surface, nullptr, cut, nullptr);
      SDL_FreeSurface(surface);
      surface = cut;
    }
  }
  if (surface) {
    ++gRasterizations;
    width = surface->w;
    height = surface->h;
    rows = UniformRows(surface);
    if (!cached.empty()) {
      // The writer gets a copy of the pixels of its own; rows need none.
      SDL_Surface* copy = rows.empty() ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
      if (copy || !rows.empty()) {
        std::lock_guard lock(gCacheMutex);
        StartCacheWrite([cached, hash = svgHash_, width, height, copy, rows] {
          WriteCached(cached, hash, width, height, copy, rows);
          SDL_FreeSurface(copy);
        });
      }
    }
  }
  return surface;
}

const SpriteImage::Raster* SpriteImage::Rasterize(int bucket) {
  int width = 0, height = 0;
  std::vector<uint32_t> rows;
  SDL_Surface* surface = Render(bucket, false, width, height, rows);
  auto raster = std::make_unique<Raster>();
  raster->bucket = bucket;
  if (!surface && rows.empty()) {
    // Remembered, so a size that fails is not retried every frame.
    lastError_ = "image '" + file_ + "' does not render at " + std::to_string(width) + " pixels: " + SDL_GetError();
    raster->failed = true;
    rasters_.push_back(std::move(raster));
    return nullptr;
  }
  raster->id = gNextRasterId++;
  raster->surface = surface;
  raster->width = width;
  raster->height = height;
  raster->rows = std::move(rows);
  rasters_.push_back(std::move(raster));
  return rasters_.back().get();
}

SDL_Surface* SpriteImage::Pixels(const Raster& raster) {
  std::lock_guard lock(mutex_);
  if (raster.surface || raster.failed || svg_.empty()) return raster.surface;
  for (auto& r : rasters_) {
    if (r.get() != &raster) continue;
    int width = 0, height = 0;
    std::vector<uint32_t> rows;
    r->surface = Render(r->bucket, true, width, height, rows);
    // Rendered again at the same size; a different size would break what was made from it.
    if (r->surface && (r->surface->w != r->width || r->surface->h != r->height)) {
      FreeSurface(r->surface);
      r->surface = nullptr;
    }
    if (!r->surface) {
      r->failed = true;
      lastError_ = "image '" + file_ + "' does not render again at " + std::to_string(r->width) + " pixels";
    }
    return r->surface;
  }
  return nullptr;
}

void SpriteImage::ReleasePixels(uint64_t rasterId) {
  std::lock_guard lock(mutex_);
  if (svg_.empty()) return;
  for (auto& r : rasters_)
    if (r->id == rasterId && r->surface) {
      FreeSurface(r->surface);
      r->surface = nullptr;
    }
}

}  // namespace bv
