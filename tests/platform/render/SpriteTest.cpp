/*
 * Exercises the path a sprite takes from a setting to the screen: a codec reads the setting, a
 * library shares the loaded image, and the image is turned into pixels when drawn. Bad settings
 * make a codec return false and add one line to the bind context's errors, so the tests check
 * both. Work saved is proved by counting: the tests note SpriteImage::Rasterizations() before a
 * step and compare afterwards, since the counter is static and carries over from earlier tests.
 * Broken or unusual images are written to the temp directory under names of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ContentLibrary.h"
#include "platform/render/backend/SpriteImage.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace bv {
namespace {

TEST(RenderSprite, SettingsNameSpritesAndReportBadOnes) {
  Log log;
  SpriteLibrary sprites;
  World world(log);
  test::RecordingBindContext ctx(world);
  SpriteHandle sprite;

  // The world has no sprite library yet, so even a good path must fail with a message instead of a
  // crash. The errors are cleared afterwards because the check for no errors further down covers
  // all the good reads.
  EXPECT_FALSE(FieldCodec<SpriteHandle>::Read(sprite, "sprites/test/halves.svg", ctx));
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "no sprite library to load 'sprites/test/halves.svg' with");
  ctx.errors.clear();
  world.Provide(&sprites);

  ASSERT_TRUE(FieldCodec<SpriteHandle>::Read(sprite, "sprites/test/halves.svg", ctx));
  ASSERT_TRUE(sprite && sprite->valid());
  EXPECT_EQ(sprite->path(), "sprites/test/halves.svg");
  EXPECT_FLOAT_EQ(sprite->size().x, 2.f);  // 200 pixels at 100 per unit
  EXPECT_FLOAT_EQ(sprite->size().y, 1.f);
  EXPECT_EQ(sprite->pivot(), (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(FieldCodec<SpriteHandle>::Write(sprite), "sprites/test/halves.svg");

  // The object form sets the options too: the same 200 pixels at 50 per unit give a width of 4
  // units.
  nlohmann::json detailed = {{"path", "sprites/test/halves.svg"}, {"pixelsPerUnit", 50}, {"pivot", {0.5, 0}}};
  ASSERT_TRUE(FieldCodec<SpriteHandle>::Read(sprite, detailed, ctx));
  EXPECT_FLOAT_EQ(sprite->size().x, 4.f);
  EXPECT_EQ(sprite->pivot(), (Vector2{0.5f, 0}));
  // Asking the library directly with the same path and options must return the very handle the
  // codec got, which shows that the codec loads through the shared library.
  EXPECT_EQ(sprites.Load(test::kContent, "sprites/test/halves.svg", {50, {0.5f, 0}}), sprite)
      << "one shared sprite per file and options";
  // A null setting is a valid way to say "no sprite": the read succeeds and empties the handle
  // that held one before.
  ASSERT_TRUE(FieldCodec<SpriteHandle>::Read(sprite, nullptr, ctx));
  EXPECT_FALSE(sprite);
  EXPECT_TRUE(ctx.errors.empty());

  std::string broken = testing::TempDir() + "render_broken.svg";
  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // anything tries to load it.
  std::ofstream(broken) << "this is not an image";
  std::string notImage = testing::TempDir() + "render_notes.txt";
  std::ofstream(notImage) << "hello";
  struct Bad {
    nlohmann::json value;
    // Text that must appear somewhere in the single error, so that whoever wrote the setting can
    // tell which file or key is wrong.
    const char* mentions;
  };
  const Bad bad[] = {
      {"sprites/test/no-such.svg", "no-such.svg"},
      {broken, "render_broken.svg"},
      {notImage, "render_notes.txt"},
      {42, "sprite"},
      {{{"path", "sprites/test/halves.svg"}, {"pixelsPerUnit", 0}}, "pixelsPerUnit"},
      {{{"pixelsPerUnit", 10}}, "path"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.value.dump());
    ctx.errors.clear();
    SpriteHandle out;
    EXPECT_FALSE(FieldCodec<SpriteHandle>::Read(out, b.value, ctx));
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find(b.mentions), std::string::npos) << ctx.errors[0];
  }
}

TEST(RenderSprite, SvgIsRasterisedOncePerSizeBucket) {
  test::RenderScene scene(320, 180);  // 18 pixels per unit
  auto* r = scene.AddSprite("square", "sprites/test/square.svg", {0, 0, 0});
  scene.Draw();  // the first drawing size
  // Taken after the first drawing, so the raster made for that size is already counted and only
  // later ones show up as a difference.
  uint64_t before = SpriteImage::Rasterizations();

  scene.Draw();
  r->transform().setLocalScale({1.05f, 1.05f, 1});  // within the same size bucket
  scene.Draw();
  EXPECT_EQ(SpriteImage::Rasterizations(), before);

  // Three times the size falls outside the first bucket and costs one new raster. The rotation
  // that follows leaves the size alone and must add none, hence before + 1 after both drawings.
  r->transform().setLocalScale({3, 3, 1});
  scene.Draw();
  r->transform().setEulerAngles({0, 0, 30});  // drawn another way, from the same raster
  scene.Draw();
  EXPECT_EQ(SpriteImage::Rasterizations(), before + 1);
  // At 18 pixels per unit this point lies about 25 pixels right of the sprite's centre, and the
  // enlarged, turned square must still cover it.
  EXPECT_EQ(scene.PixelAtWorld({1.4f, 0}), (Rgba8{255, 255, 255, 255}));

  // A second back end makes its own textures from the rasters already made.
  test::RenderScene other(320, 180);
  auto* copy = other.AddSprite("square", "sprites/test/square.svg", {0, 0, 0});
  // Must come before the drawing: the rasters belong to the image, so sharing the handle is what
  // lets the second scene reuse them. Only the size drawn here becomes a texture, so the count
  // below is 1 although the image has been rasterised at two sizes.
  copy->sprite = r->sprite;  // the same image, not a second read of its file
  copy->transform().setLocalScale({3, 3, 1});
  other.Draw();
  EXPECT_EQ(SpriteImage::Rasterizations(), before + 1);
  EXPECT_EQ(other.backend->preparedTextureCount(), 1u);
}

TEST(RenderSprite, SvgSizeIsReadFromItsOwnWidthAndHeight) {
  struct Case {
    const char* text;
    int width, height;  // 0: not told by the attributes alone
  };
  // The first three rows can be told from the tag: spaces around the equals sign, single quotes
  // and a px suffix are accepted, and neither stroke-width nor viewBox may be mistaken for the
  // size. The others must be declined: a fraction, a percentage, another unit, zero, no width or
  // height, a different element, and a tag that never closes.
  const Case cases[] = {
      {R"(<svg width="64" height="32">)", 64, 32},
      {"<?xml version=\"1.0\"?>\n<!-- a coin -->\n<svg\n  xmlns=\"http://www.w3.org/2000/svg\"\n  width = '7px'\n "
       "height=\"9\">",
       7, 9},
      {R"(<svg stroke-width="3" width="10" height="20" viewBox="0 0 1 1">)", 10, 20},
      {R"(<svg width="10.5" height="3">)", 0, 0},
      {R"(<svg width="50%" height="3">)", 0, 0},
      {R"(<svg width="2in" height="3">)", 0, 0},
      {R"(<svg width="0" height="3">)", 0, 0},
      {R"(<svg viewBox="0 0 5 5">)", 0, 0},
      {R"(<svgx width="4" height="4">)", 0, 0},
      {R"(<svg width="4")", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from -1 makes a call that returns true without filling in both values fail the
    // comparisons below.
    int w = -1, h = -1;
    EXPECT_EQ(SpriteImage::SvgDeclaredSize(c.text, w, h), c.width > 0);
    if (c.width > 0) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
    }
  }
}

// Loading reads the size and leaves the pixels for the first drawing; the size read must be the
// one the rasteriser gives, for every image we ship.
TEST(RenderSprite, ShippedSvgsLoadWithoutRasterisingAndDrawAtTheSizeRead) {
  int images = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test::kContent + "/sprites")) {
    if (entry.path().extension() != ".svg") continue;
    SCOPED_TRACE(entry.path().string());
    ++images;
    std::string error;
    const uint64_t before = SpriteImage::Rasterizations();
    auto image = SpriteImage::Load(entry.path().string(), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(SpriteImage::Rasterizations(), before) << "rasterised at load";
    // The first request at scale 1 does the raster work that loading put off. The second request
    // below must return the same pointer, so the raster is kept and not made again.
    const SpriteImage::Raster* raster = image->RasterFor(1.f);
    ASSERT_TRUE(raster) << image->lastError();
    EXPECT_EQ(SpriteImage::Rasterizations(), before + 1);
    EXPECT_EQ(raster->width, image->width());
    EXPECT_EQ(raster->height, image->height());
    EXPECT_EQ(image->RasterFor(1.f), raster);
  }
  // Without this, a content folder holding no SVG files would let the loop pass having checked
  // nothing.
  EXPECT_GT(images, 0);

  // A size the attributes do not tell in whole pixels is learnt by rasterising at load.
  const std::string odd = testing::TempDir() + "render_odd_size.svg";
  std::ofstream(odd) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10.5" height="4" viewBox="0 0 10.5 4">)"
                     << R"(<rect width="10.5" height="4" fill="#fff"/></svg>)";
  std::string error;
  const uint64_t before = SpriteImage::Rasterizations();
  auto image = SpriteImage::Load(odd, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(SpriteImage::Rasterizations(), before + 1);
  // The lower bound leaves open whether 10.5 is rounded down to 10 or up to 11.
  EXPECT_GE(image->width(), 10);
  EXPECT_EQ(image->height(), 4);
}

// A declared size beyond 4096 px a side is refused before any raster work: "99999999" once read
// as "no size" and was rasterised at load (15.7 GB), and 3000 px crashed inside SDL when drawn.
TEST(RenderSprite, ImagesDeclaringMoreThan4096PixelsASideAreRefusedUnrendered) {
  // Builds just the start of a PNG: signature, IHDR length and type, the two sizes and the five
  // bytes that end the header data. There is no checksum or pixel data, so the size has to be
  // judged from these 29 bytes. The explicit lengths matter because the literals contain zero
  // bytes, at which a plain conversion to std::string would stop.
  auto png = [](uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores its numbers with the highest byte first, so 4097 is written as 00 00 10 01.
    for (uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    return b + std::string("\x08\x06\0\0\0", 5);
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* declares;
  } cases[] = {
      {"huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="99999999" height="10"></svg>)", "99999999x10"},
      {"wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="5000px" height="5000px"></svg>)", "5000x5000"},
      {"huge.png", png(100000, 100000), "100000x100000"},
      {"tall.png", png(1, 4097), "1x4097"},
  };
  for (const auto& c : cases) {
    const std::string file = testing::TempDir() + "render_" + c.name;
    // Binary mode keeps the line-end bytes in the PNG signature from being translated on platforms
    // that do so.
    std::ofstream(file, std::ios::binary) << c.bytes;
    std::string error;
    const uint64_t before = SpriteImage::Rasterizations();
    EXPECT_FALSE(SpriteImage::Load(file, error)) << c.name;
    EXPECT_EQ(SpriteImage::Rasterizations(), before) << c.name;
    EXPECT_EQ(error, "image '" + file + "' declares " + c.declares + " pixels; at most 4096 a side");
  }
  // Exactly 4096 is still allowed; together with the 4097 row above this pins the limit from both
  // sides.
  const std::string edge = testing::TempDir() + "render_edge.svg";
  std::ofstream(edge) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="1"></svg>)";
  std::string error;
  EXPECT_TRUE(SpriteImage::Load(edge, error)) << error;
  EXPECT_FALSE(SpriteImage::Load("/dev/zero.svg", error));
}

// An animation swapping a coin's frames finds each sprite again without building a path.
TEST(RenderSprite, SwappingBetweenKnownSpritesAllocatesNothing) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  Log log;
  SpriteLibrary sprites;
  World world(log);
  ContentLibrary content(test::kContent);
  world.Provide(&content);
  world.Provide(&sprites);
  auto* r = world.CreateObject("coin")->AddComponent<SpriteRenderer>();
  r->sprite = sprites.Load(test::kContent, "sprites/items/coin_0.svg", {50, {0.5f, 0}});
  const std::string frames[] = {"sprites/items/coin_0.svg", "sprites/items/coin_1.svg", "sprites/items/coin_2.svg",
                                "sprites/items/coin_3.svg"};
  // This round may allocate, as it loads the frames not seen before. It has to finish before
  // counting starts, since only repeated swaps are promised to be free.
  for (const std::string& f : frames) r->SetSpriteByPath(f);  // first sight of each
  size_t allocations = 0;
  {
    // The count is copied out inside this scope and checked after it, so allocations made by the
    // test framework's checks stay out of it.
    test::AllocationCounter counter;
    // Ten rounds of four frames; the last index is 39 and 39 % 4 is 3, so the renderer ends on
    // frames[3].
    for (int i = 0; i < 40; ++i) r->SetSpriteByPath(frames[i % 4]);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  ASSERT_TRUE(r->sprite && r->sprite->valid());
  EXPECT_EQ(r->sprite->path(), frames[3]);
  EXPECT_EQ(r->sprite->options(), (SpriteOptions{50, {0.5f, 0}})) << "the swap keeps the options";
  // The content library is declared after the world and is therefore destroyed first; withdrawing
  // it keeps the world from holding a dangling pointer during its own destruction. The type is
  // spelled out because nullptr gives nothing to deduce it from.
  world.Provide<ContentLibrary>(nullptr);
}

// Frames found again by the renderer itself are the ones the library would give: after the
// sprite is set by hand to other options, after a library or content root of its own, after a
// frame that does not load.
TEST(RenderSprite, SwapsFoundAgainAreTheLibrarysSprites) {
  Log log;
  SpriteLibrary sprites, other;
  World world(log);
  ContentLibrary content(test::kContent);
  world.Provide(&content);
  world.Provide(&sprites);
  auto* r = world.CreateObject("coin")->AddComponent<SpriteRenderer>();
  const std::string a = "sprites/items/coin_0.svg", b = "sprites/items/coin_1.svg";
  // Gives the address of the library's shared sprite for a path and options. Comparing addresses
  // shows that the renderer holds that same sprite and not an equal copy; the pointer is never
  // dereferenced.
  auto from = [&](SpriteLibrary& library, const std::string& path, SpriteOptions options) {
    return library.Load(test::kContent, path, options).get();
  };
  const SpriteOptions wide{50, {0.5f, 0}}, narrow{200, {0.5f, 0.5f}};
  r->sprite = sprites.Load(test::kContent, a, wide);
  r->SetSpriteByPath(b);
  r->SetSpriteByPath(a);
  EXPECT_EQ(r->sprite.get(), from(sprites, a, wide));
  r->sprite = sprites.Load(test::kContent, b, narrow);  // set by hand: its options count now
  // This path was already used with the wide options, so a frame remembered by path alone would
  // bring back the wrong sprite here.
  r->SetSpriteByPath(a);
  EXPECT_EQ(r->sprite.get(), from(sprites, a, narrow));
  EXPECT_EQ(r->sprite->options(), narrow);
  r->SetSpriteByPath(b);
  EXPECT_EQ(r->sprite.get(), from(sprites, b, narrow));
  world.Provide(&other);  // another library: its own sprites
  r->SetSpriteByPath(a);
  EXPECT_EQ(r->sprite.get(), from(other, a, narrow));
  // A frame that fails to load leaves a sprite that is present but not valid, not an empty handle.
  r->SetSpriteByPath("sprites/items/no_such_frame.svg");
  EXPECT_FALSE(r->sprite->valid());
  r->SetSpriteByPath(b);
  EXPECT_EQ(r->sprite.get(), from(other, b, narrow));  // the placeholder keeps the options
  world.Provide<ContentLibrary>(nullptr);
}

TEST(RenderSprite, ColourSettings) {
  Log log;
  World world(log);
  test::RecordingBindContext ctx(world);
  struct Case {
    nlohmann::json value;
    Color expected;
  };
  // Three numbers give an opaque colour, and channels left out of an object count as 1, so r and a
  // alone leave green and blue full. In hex text a fourth pair is the alpha: 80 is 128 of 255.
  const Case good[] = {
      {{1, 0.5, 0}, {1, 0.5f, 0, 1}},
      {{0, 0, 0, 0.25}, {0, 0, 0, 0.25f}},
      {{{"r", 0.2}, {"a", 0.5}}, {0.2f, 1, 1, 0.5f}},
      {"#ff000080", Color::FromBytes(255, 0, 0, 128)},
      {"#00FF00", {0, 1, 0, 1}},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(c.value.dump());
    Color out;
    EXPECT_TRUE(FieldCodec<Color>::Read(out, c.value, ctx));
    EXPECT_EQ(out, c.expected);
  }
  for (const nlohmann::json& bad : {nlohmann::json{1, 0}, nlohmann::json("#12345"), nlohmann::json("red"),
                                    nlohmann::json{1, "x", 0}, nlohmann::json(true)}) {
    Color out;
    EXPECT_FALSE(FieldCodec<Color>::Read(out, bad, ctx)) << bad.dump();
  }
  // One error for each of the five bad values. The context is not cleared after the good ones, so
  // this also shows that they reported nothing.
  EXPECT_EQ(ctx.errors.size(), 5u);

  SortingLayer layer;
  ctx.errors.clear();
  EXPECT_TRUE(FieldCodec<SortingLayer>::Read(layer, "Foreground", ctx));
  EXPECT_EQ(layer, SortingLayer::Foreground());
  // An unknown layer name is refused, and the message lists the names that would have been
  // accepted.
  EXPECT_FALSE(FieldCodec<SortingLayer>::Read(layer, "Sky", ctx));
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("Background, Default, Foreground, UI"), std::string::npos) << ctx.errors[0];
}

}  // namespace
}  // namespace bv
