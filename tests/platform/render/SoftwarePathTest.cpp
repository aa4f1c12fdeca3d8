// The software renderer's own path: prepared copies and their budget, see-through margins left
// undrawn, gradients drawn as filled rows, and textures past what its blitter copes with.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/render/backend/SpriteImage.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tests/support/GameRun.h"

namespace bv {
namespace {
namespace fs = std::filesystem;

// A sprite from SVG text written to a file of its own.
struct SvgFile {
  SvgFile(const std::string& name, const std::string& svg) : path(test::FreshTempDir("software-path") / name) {
    std::ofstream(path) << svg;
  }
  ~SvgFile() { fs::remove_all(path.parent_path()); }
  fs::path path;
};

std::string Square(int side, const std::string& body) {
  const std::string s = std::to_string(side);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 100 100\">" +
         body + "</svg>";
}

TEST(RenderSoftwarePath, LargeTexturesDrawTurnedOrUprightWithoutGarbage) {
  // Red left half, blue right half: a turned quad that the triangle filler overflows on shows
  // stripes of the wrong colour, or reads outside the texture.
  const std::string halves =
      R"(<rect width="50" height="100" fill="#ff0000"/><rect x="50" width="50" height="100" fill="#0000ff"/>)";
  for (int side : {600, 2000, 3000}) {
    SvgFile file("big.svg", Square(side, halves));
    test::RenderScene scene(1280, 720);
    SceneObject* o = scene.world.CreateObject("big");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = scene.sprites.LoadFile(file.path.string(), {static_cast<float>(side) / 9.f});  // 9 units a side
    ASSERT_TRUE(r->sprite->valid()) << side;
    for (float turn : {0.f, 0.5f, 30.f}) {
      o->transform().setEulerAngles({0, 0, turn});
      scene.Draw();
      EXPECT_EQ(scene.renderer.lastFrame().placeholders, 0) << side << " " << turn;
      EXPECT_EQ(scene.PixelAtWorld({-1.5f, 0.2f}), test::kRed) << side << " " << turn;
      EXPECT_EQ(scene.PixelAtWorld({1.5f, -0.2f}), test::kBlue) << side << " " << turn;
    }
  }
}

TEST(RenderSoftwarePath, TexturesPastTheLimitAreRefused) {
  test::RenderScene scene;
  const int limit = scene.backend->maxTextureSide();
  EXPECT_GE(limit, 2048);
  std::vector<uint8_t> row(static_cast<size_t>(limit + 1) * 4, 255);
  EXPECT_EQ(scene.backend->CreateTexture(limit + 1, 1, row.data()), 0u);
  EXPECT_NE(scene.backend->lastError().find("larger than"), std::string::npos) << scene.backend->lastError();
  const TextureId fits = scene.backend->CreateTexture(limit, 1, row.data());
  EXPECT_NE(fits, 0u);
  scene.backend->DestroyTexture(fits);

  // A raster is capped at the limit it is asked for: a vector image steps down, a bitmap is refused.
  SvgFile file("wide.svg", Square(4000, R"(<rect width="100" height="100" fill="#00ff00"/>)"));
  std::string error;
  auto image = SpriteImage::Load(file.path.string(), error);
  ASSERT_TRUE(image) << error;
  const SpriteImage::Raster* raster = image->RasterFor(1.f, 1000);
  ASSERT_NE(raster, nullptr) << image->lastError();
  EXPECT_LE(std::max(raster->width, raster->height), 1000);
}

TEST(RenderSoftwarePath, SeeThroughRowsAreSkippedAndOpaqueRowsCopied) {
  // Top half see-through, bottom half opaque green and blue, over a black background.
  SvgFile file("half.svg", Square(100, R"(<rect y="50" width="50" height="50" fill="#00ff00"/>
    <rect x="50" y="50" width="50" height="50" fill="#0000ff"/>)"));
  test::RenderScene scene;
  SceneObject* o = scene.world.CreateObject("half");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = scene.sprites.LoadFile(file.path.string(), {50});  // 2 units: 36 px at 18 px a unit
  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({0, 0.5f}), test::kBlack);
  EXPECT_EQ(scene.PixelAtWorld({-0.5f, -0.5f}), test::kGreen);
  const auto& drawn = scene.backend->lastFramePixels();
  EXPECT_EQ(drawn.copied, 36u * 18u);
  EXPECT_EQ(drawn.blended, 0u);
  // Faded, the opaque rows blend too; the empty ones are still not drawn.
  r->color = {1, 1, 1, 0.5f};
  scene.Draw();
  EXPECT_EQ(scene.backend->lastFramePixels().copied, 0u);
  EXPECT_EQ(scene.backend->lastFramePixels().blended, 36u * 18u);
}

TEST(RenderSoftwarePath, CopiesDrawnRowByRowBlendAsSdlBlendsATexture) {
  // Every opacity in every colour, drawn at its own size over several backgrounds: the pixels
  // must be the ones SDL's own blit of the same image gives.
  const fs::path folder = test::FreshTempDir("software-path-blend");
  const fs::path png = folder / "ramp.png";
  SDL_Surface* ramp = SDL_CreateRGBSurfaceWithFormat(0, 256, 6, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(ramp);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 256; ++x)
      static_cast<uint32_t*>(ramp->pixels)[y * 256 + x] =
          SDL_MapRGBA(ramp->format, static_cast<Uint8>(x * 7 + y * 40), static_cast<Uint8>(255 - x),
                      static_cast<Uint8>(y * 51), static_cast<Uint8>((x + y * 97) % 256));
  ASSERT_EQ(IMG_SavePNG(ramp, png.string().c_str()), 0) << SDL_GetError();
  for (Color background : {Color::Black(), Color::White(), Color{0.9f, 0.3f, 0.1f, 1}, Color{0.2f, 0.6f, 0.45f, 1}}) {
    test::RenderScene scene;
    scene.camera->backgroundColor = background;
    auto* r = scene.world.CreateObject("ramp")->AddComponent<SpriteRenderer>();
    r->sprite = scene.sprites.LoadFile(png.string(), {18});  // 18 px a unit: drawn at 256x6
    const PixelBuffer& drawn = scene.Draw();
    EXPECT_GT(scene.backend->lastFramePixels().blended, 0u);
    // SDL itself: the copy made as the back end makes it (the image blitted onto clear pixels),
    // blitted blended at the same place over the same colour.
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(expected);
    SDL_FillRect(expected, nullptr,
                 SDL_MapRGBA(expected->format, Color::ToByte(background.r), Color::ToByte(background.g),
                             Color::ToByte(background.b), 255));
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, 256, 6, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(copy);
    SDL_SetSurfaceBlendMode(ramp, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(ramp, nullptr, copy, nullptr);
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_Rect at{32, 87, 256, 6};
    SDL_BlitSurface(copy, nullptr, expected, &at);
    SDL_FreeSurface(copy);
    SDL_Surface* bytes = SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(bytes);
    int differing = 0;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320 * 4; ++x)
        if (drawn.bytes[static_cast<size_t>(y * 320 * 4 + x)] !=
            static_cast<uint8_t*>(bytes->pixels)[y * bytes->pitch + x])
          ++differing;
    EXPECT_EQ(differing, 0) << background.r;
    SDL_FreeSurface(bytes);
    SDL_FreeSurface(expected);
  }
  SDL_FreeSurface(ramp);
  fs::remove_all(folder);
}

TEST(RenderSoftwarePath, AHeldTintIsBakedIntoACopyThatDrawsTheSame) {
  // Soft edges (a circle) and a see-through tint, where modulation and baking could part ways.
  SvgFile file("disc.svg", Square(100, R"(<circle cx="50" cy="50" r="45" fill="#40c080"/>)"));
  for (Color tint : {Color{0.5f, 0.8f, 1, 1}, Color{1, 1, 1, 0.6f}, Color{0.2f, 0.4f, 0.9f, 0.94f}}) {
    test::RenderScene scene;
    scene.camera->backgroundColor = {0.9f, 0.3f, 0.1f, 1};
    auto* r = scene.world.CreateObject("disc")->AddComponent<SpriteRenderer>();
    r->sprite = scene.sprites.LoadFile(file.path.string(), {25});
    r->color = tint;
    const PixelBuffer modulated = scene.Draw();
    const uint64_t made = scene.backend->preparedMade();
    const PixelBuffer& baked = scene.Draw();
    EXPECT_EQ(scene.backend->preparedMade(), made + 1);  // the baked copy
    int worst = 0;
    for (size_t i = 0; i < baked.bytes.size(); ++i)
      worst = std::max(worst, std::abs(baked.bytes[i] - modulated.bytes[i]));
    // SDL's modulated and plain blenders round differently: two levels at most.
    EXPECT_LE(worst, 2) << tint.r << " " << tint.a;
    scene.Draw();
    EXPECT_EQ(scene.backend->preparedMade(), made + 1);
  }
}

const char* const kSky = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
    <defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="64">
    <stop offset="0%" stop-color="#ff0000"/><stop offset="100%" stop-color="#0000ff"/></linearGradient></defs>
    <rect width="64" height="64" fill="url(#g)"/></svg>)svg";

TEST(RenderSoftwarePath, AVerticalGradientIsFilledRowsAtAnySize) {
  SvgFile file("sky.svg", kSky);
  test::RenderScene scene;
  SceneObject* o = scene.world.CreateObject("sky");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = scene.sprites.LoadFile(file.path.string(), {6.4f});  // 10 x 10 units, the whole height
  for (float width : {1.f, 2.5f}) {
    o->transform().setLocalScale({width, 1, 1});
    const PixelBuffer& pixels = scene.Draw();
    EXPECT_EQ(scene.backend->preparedTextureCount(), 0u);
    EXPECT_EQ(scene.backend->lastFramePixels().blended, 0u);
    // Red at the top to blue at the bottom, the same across a row.
    const Rgba8 top = pixels.At(160, 1), bottom = pixels.At(160, 178), middle = pixels.At(160, 90);
    EXPECT_GT(top.r, 240);
    EXPECT_GT(bottom.b, 240);
    EXPECT_GT(middle.r, 100);
    EXPECT_GT(middle.b, 100);
    EXPECT_EQ(pixels.At(100, 90), middle);
    // Mirrored upside down, blue is at the top.
    o->GetComponent<SpriteRenderer>()->flipY = true;
    EXPECT_GT(scene.Draw().At(160, 1).b, 240);
    o->GetComponent<SpriteRenderer>()->flipY = false;
  }
}

TEST(RenderSpriteDiskCache, AGradientInTheCacheIsFilledFromItsRowsWithoutBeingHeldWhole) {
  // A sky larger than the screen: the second run reads its rows from the cache one at a time and
  // draws the same pixels, with no raster made in memory.
  const fs::path cache = test::FreshTempDir("sprite-cache-gradient");
  SpriteImage::SetDiskCache(cache.string());
  SvgFile file("sky.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
    <defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="64">
    <stop offset="0%" stop-color="#ff8000"/><stop offset="100%" stop-color="#2040ff"/></linearGradient></defs>
    <rect width="64" height="64" fill="url(#g)"/></svg>)svg");
  auto draw = [&] {
    test::RenderScene scene(1280, 720);
    auto* r = scene.world.CreateObject("sky")->AddComponent<SpriteRenderer>();
    r->sprite = scene.sprites.LoadFile(file.path.string(), {1.f});  // 64 units: far past the screen
    PixelBuffer pixels = scene.Draw();
    EXPECT_EQ(scene.backend->preparedTextureCount(), 0u);
    return pixels;
  };
  const PixelBuffer first = draw();
  SpriteImage::FlushDiskCache();
  const uint64_t before = SpriteImage::Rasterizations();
  const PixelBuffer second = draw();
  EXPECT_EQ(SpriteImage::Rasterizations(), before);
  EXPECT_TRUE(first.bytes == second.bytes);
  SpriteImage::SetDiskCache("");
  fs::remove_all(cache);
}

TEST(RenderSoftwarePath, TouchingTilesShareOneCopyAndLeaveNoSeamAsTheCameraPans) {
  test::RenderScene scene(640, 360);
  scene.camera->orthographicSize = 5.3f;  // a tile is 67.9 pixels: its snapped edges span 67 or 68
  for (int i = 0; i < 6; ++i)
    scene.AddSprite("tile" + std::to_string(i), "sprites/test/halves.svg", {-5.f + 2.f * i, 0, 0});
  for (int f = 0; f < 24; ++f) {
    scene.cameraObject->transform().setPosition({0.013f * static_cast<float>(f * f), 0.021f * f, -10});
    scene.Draw();
    const Vector3 from = scene.camera->WorldToScreenPoint({-6, 0, 0}), to = scene.camera->WorldToScreenPoint({6, 0, 0});
    int seams = 0;
    for (int x = static_cast<int>(from.x) + 1; x < static_cast<int>(to.x) - 1; ++x)
      if (scene.pixels.At(x, static_cast<int>(from.y)) == test::kBlack) ++seams;
    ASSERT_EQ(seams, 0) << "frame " << f;
  }
  EXPECT_EQ(scene.backend->preparedMade(), 1u);
}

TEST(RenderSoftwarePath, AZoomSweepMakesNoNewCopiesOnceSweptAndTheBudgetHolds) {
  test::RenderScene scene(640, 360);
  for (int i = 0; i < 6; ++i)
    scene.AddSprite("tile" + std::to_string(i), "sprites/test/halves.svg", {-5.f + 2.f * i, 0, 0});
  auto sweep = [&] {
    for (int f = 0; f <= 60; ++f) {
      scene.camera->orthographicSize = 5.f + 2.f * static_cast<float>(f) / 60.f;
      scene.Draw();
    }
    for (int f = 60; f >= 0; --f) {
      scene.camera->orthographicSize = 5.f + 2.f * static_cast<float>(f) / 60.f;
      scene.Draw();
    }
  };
  sweep();
  const uint64_t made = scene.backend->preparedMade();
  sweep();
  EXPECT_EQ(scene.backend->preparedMade(), made);

  // A budget of a few copies: the least recently used go, what the frame draws stays drawn.
  const size_t budget = 4 * scene.backend->preparedBytes() / scene.backend->preparedTextureCount();
  scene.backend->setPreparedBudget(budget);
  sweep();
  EXPECT_LE(scene.backend->preparedBytes(), budget);
  EXPECT_EQ(scene.PixelAtWorld({-5.5f, 0}), test::kRed);
}

// An icon that pops (grows and settles through a size a frame) each time a coin is taken, seconds
// apart: its sizes are copied on the first pop, and later pops draw from those copies.
TEST(RenderSoftwarePath, AScaleTweenThatComesBackSecondsLaterMakesNoNewCopies) {
  test::RenderScene scene(640, 360);
  SpriteRenderer* icon = scene.AddSprite("icon", "sprites/test/halves.svg", {0, 0, 0});
  auto pop = [&] {
    for (int f = 0; f <= 16; ++f) {
      const float s = 1.3f - 0.3f * static_cast<float>(f) / 16.f;
      icon->transform().setLocalScale({s, s, 1});
      scene.Draw();
    }
  };
  pop();
  const uint64_t made = scene.backend->preparedMade();
  EXPECT_GE(made, 10u) << "a size a frame";
  // Settled for longer than a copy unused is kept, then popping again every few seconds.
  for (int gapSeconds : {20, 3, 5, 8}) {
    for (int i = 0; i < gapSeconds * 60; ++i) scene.Draw();
    pop();
  }
  EXPECT_EQ(scene.backend->preparedMade(), made);
}

TEST(RenderSpriteDiskCache, RastersComeBackFromTheCacheOnlyWhenTheyMatch) {
  const fs::path cache = test::FreshTempDir("sprite-cache");
  SpriteImage::SetDiskCache(cache.string());
  const std::string green = Square(64, R"(<circle cx="50" cy="50" r="40" fill="#00ff00"/>)");
  SvgFile file("disc.svg", green);
  auto rasterOf = [&](const std::string& svg) {
    std::ofstream(file.path) << svg;
    std::string error;
    auto image = SpriteImage::Load(file.path.string(), error);
    EXPECT_TRUE(image) << error;
    const SpriteImage::Raster* raster = image ? image->RasterFor(1.5f) : nullptr;
    EXPECT_NE(raster, nullptr);
    std::vector<uint8_t> pixels;
    if (raster)
      for (int y = 0; y < raster->height; ++y) {
        const auto* row = static_cast<const uint8_t*>(raster->surface->pixels) + y * raster->surface->pitch;
        pixels.insert(pixels.end(), row, row + raster->width * 4);
      }
    return pixels;
  };
  uint64_t before = SpriteImage::Rasterizations();
  const std::vector<uint8_t> first = rasterOf(green);
  EXPECT_EQ(SpriteImage::Rasterizations(), before + 1);
  SpriteImage::FlushDiskCache();
  ASSERT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1);

  struct Case {
    const char* name;
    std::function<void()> change;
    bool rendered;
  };
  const fs::path entry = fs::directory_iterator(cache)->path();
  const auto size = fs::file_size(entry);
  // Bytes of the file at `at` overwritten: the header's magic, hash and size come first.
  auto overwrite = [&](std::streamoff at, const std::string& bytes) {
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f << bytes;
  };
  const Case cases[] = {
      {"the same file again", [] {}, false},
      {"a cut-off cache file", [&] { fs::resize_file(entry, 40); }, true},
      {"another format's file", [&] { overwrite(0, "BVRAST99"); }, true},
      {"another image's hash under this name", [&] { overwrite(8, "12345678"); }, true},
      {"a size beyond any raster", [&] { overwrite(16, std::string("\xff\xff\xff\x7f", 4)); }, true},
  };
  for (const Case& c : cases) {
    SpriteImage::FlushDiskCache();
    c.change();
    before = SpriteImage::Rasterizations();
    EXPECT_EQ(rasterOf(green), first) << c.name;
    EXPECT_EQ(SpriteImage::Rasterizations(), before + (c.rendered ? 1 : 0)) << c.name;
    // A bad file is written again whole, so the next run reads it.
    SpriteImage::FlushDiskCache();
    EXPECT_EQ(fs::file_size(entry), size) << c.name;
  }
  // Other content is another key: rendered, never the old pixels.
  before = SpriteImage::Rasterizations();
  EXPECT_NE(rasterOf(Square(64, R"(<circle cx="50" cy="50" r="40" fill="#0000ff"/>)")), first);
  EXPECT_EQ(SpriteImage::Rasterizations(), before + 1);
  SpriteImage::SetDiskCache("");
  fs::remove_all(cache);
}

// A gradient is cached as its rows' colours: the next run draws it from them without rendering,
// the same pixels, and its full raster, when asked for, is the one first rendered.
// Every size rendered writes its cache file on a thread of its own. Those threads used to be joined
// only when the cache was flushed (at exit): a long session kept each returned thread and its
// stack for every size it ever rendered.
TEST(RenderSpriteDiskCache, FinishedCacheWritesDoNotPileUpUntilTheFlush) {
  const fs::path cache = test::FreshTempDir("sprite-cache-writes");
  SpriteImage::SetDiskCache(cache.string());
  SvgFile file("dot.svg", Square(16, R"(<circle cx="50" cy="50" r="40" fill="#0000ff"/>)"));
  std::string error;
  auto image = SpriteImage::Load(file.path.string(), error);
  ASSERT_TRUE(image) << error;
  const uint64_t rendered = SpriteImage::Rasterizations();
  float scale = 0.25f;
  for (int i = 0; i < 40; ++i, scale *= 1.12f) {
    image->RasterFor(scale);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // its write is done before the next
  }
  EXPECT_GE(SpriteImage::Rasterizations() - rendered, 20u);
  EXPECT_LE(SpriteImage::PendingCacheWrites(), 3u);
  SpriteImage::FlushDiskCache();
  EXPECT_EQ(SpriteImage::PendingCacheWrites(), 0u);
  SpriteImage::SetDiskCache("");
}

TEST(RenderSpriteDiskCache, AGradientIsKeptAsItsRowsAndDrawnTheSameFromThem) {
  SvgFile file("sky.svg", kSky);
  const float scale = 1.7f * 180.f / 64;  // as drawn below: 10 units tall, stretched 1.7 times
  auto pixelsOf = [](SpriteImage& image, const SpriteImage::Raster& raster) {
    std::vector<uint8_t> bytes;
    const SDL_Surface* s = image.Pixels(raster);
    for (int y = 0; s && y < s->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      bytes.insert(bytes.end(), row, row + s->w * 4);
    }
    return bytes;
  };
  std::string error;
  auto truth = SpriteImage::Load(file.path.string(), error);
  ASSERT_TRUE(truth) << error;
  const SpriteImage::Raster* rendered = truth->RasterFor(scale);
  ASSERT_NE(rendered, nullptr);
  EXPECT_FALSE(rendered->rows.empty());

  const fs::path cache = test::FreshTempDir("sprite-cache-rows");
  SpriteImage::SetDiskCache(cache.string());
  auto draw = [&](PixelBuffer& pixels) {
    test::RenderScene scene;
    SceneObject* o = scene.world.CreateObject("sky");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = scene.sprites.LoadFile(file.path.string(), {6.4f});
    o->transform().setLocalScale({1.7f, 1, 1});
    pixels = scene.Draw();
    SpriteImage::FlushDiskCache();
    const SpriteImage::Raster* raster = r->sprite->image()->RasterFor(scale);
    EXPECT_NE(raster, nullptr);
    return raster ? pixelsOf(*r->sprite->image(), *raster) : std::vector<uint8_t>();
  };
  PixelBuffer first, second;
  uint64_t before = SpriteImage::Rasterizations();
  EXPECT_EQ(draw(first), pixelsOf(*truth, *rendered));
  EXPECT_EQ(SpriteImage::Rasterizations(), before + 1);
  const fs::path entry = fs::directory_iterator(cache)->path();
  EXPECT_EQ(fs::file_size(entry), 24u + 4u * static_cast<size_t>(rendered->height));  // a colour per row

  // From the rows alone: nothing rendered, the same frame, and the same raster when asked for.
  before = SpriteImage::Rasterizations();
  EXPECT_EQ(draw(second), pixelsOf(*truth, *rendered));
  EXPECT_EQ(SpriteImage::Rasterizations(), before);
  EXPECT_EQ(second.bytes, first.bytes);
  SpriteImage::SetDiskCache("");
  fs::remove_all(cache);
}

}  // namespace
}  // namespace bv
