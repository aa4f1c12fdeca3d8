// A frame named through RasterPrefetch renders its rasters in the background; the frame drawn for
// real must then find every one of them, and look exactly as it does without the prefetch.
#include <gtest/gtest.h>

#include "platform/render/backend/RasterPrefetch.h"
#include "platform/render/backend/SpriteImage.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace bv {
namespace {

// Sprites drawn in every way the renderer sizes a raster: upright at odd scales, turned,
// mirrored, stretched by `size`, tiled, and one too small to see.
void Populate(test::RenderScene& scene) {
  auto add = [&](const char* path, Vector3 at, Vector3 scale, float turn = 0) {
    SpriteRenderer* r = scene.AddSprite(path, path, at);
    r->transform().setLocalScale(scale);
    r->transform().setEulerAngles({0, 0, turn});
    return r;
  };
  add("sprites/background/cloud_0.svg", {-3, 2, 0}, {1.37f, 1.37f, 1});
  add("sprites/background/cloud_1.svg", {3, 2, 0}, {-0.8f, 0.8f, 1});
  add("sprites/items/coin_0.svg", {0, 0, 0}, {2.2f, 2.2f, 1}, 33);
  add("sprites/tiles/ground_grass_4x1.svg", {0, -3, 0}, {1, 1, 1})->size = {9, 0.7f};
  SpriteRenderer* soil = add("sprites/tiles/ground_soil.svg", {0, -4.5f, 0}, {1, 1, 1});
  soil->size = {7.5f, 2};
  soil->tiled = true;
  add("sprites/character/outfit0_head.svg", {4, -1, 0}, {0.0001f, 0.0001f, 1});
}

TEST(RenderRasterPrefetch, TheFrameDrawsFromThePrefetchedRastersAndLooksTheSame) {
  test::RenderScene eager(640, 360);
  Populate(eager);
  const PixelBuffer expected = eager.Draw();

  // Waited for, the frame renders nothing itself; drawn while the work runs, it takes what is
  // done, waits for what is under way and renders the rest, with the same pixels either way.
  for (bool wait : {true, false}) {
    SCOPED_TRACE(wait ? "after the prefetch" : "during the prefetch");
    test::RenderScene scene(640, 360);
    Populate(scene);
    RasterPrefetch prefetch(scene.backend->width(), scene.backend->height(), scene.backend->maxTextureSide());
    scene.renderer.DrawWorldThrough(scene.world, prefetch);
    EXPECT_GE(prefetch.requested(), 5);
    if (wait) SpriteImage::FinishPrefetches();
    const uint64_t before = SpriteImage::Rasterizations();
    EXPECT_EQ(scene.Draw().bytes, expected.bytes);
    if (wait) {
      EXPECT_EQ(SpriteImage::Rasterizations(), before);
    }
    SpriteImage::FinishPrefetches();
  }
}

}  // namespace
}  // namespace bv
