/*
 * Checks the renderer by drawing small scenes offscreen and reading back single pixels at world
 * positions. Each test sets up sprites, lines or overlays in a scene, calls Draw to run one frame
 * and fetch its pixels, then compares colours and the frame's counts. Pixels and counts belong to
 * the latest Draw, so any change needs another Draw before it can be seen. The test images are
 * plain shapes in strong colours, which lets one pixel tell which sprite is on top or which way
 * round it is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/render/RenderTestSupport.h"

namespace bv {
namespace {
using test::RenderScene;

TEST(RenderRenderer, SpriteIsDrawnWhereTheCameraSays) {
  // The default surface is 320 x 180 for 10 units of height, so a unit is 18 pixels and the view
  // reaches about 8.9 units to each side.
  RenderScene scene;
  scene.AddSprite("green", "sprites/test/square.svg", {2, 1, 0}, {0, 1, 0, 1});
  // Pivot at the bottom-left: the square spans (-3..-2, 1..2).
  SceneObject* corner = scene.world.CreateObject("corner");
  corner->transform().setPosition({-3, 1, 0});
  auto* cornerRenderer = corner->AddComponent<SpriteRenderer>();
  cornerRenderer->sprite = scene.sprites.Load(test::kContent, "sprites/test/square.svg", {100, {0, 0}});
  cornerRenderer->color = {1, 0, 0, 1};
  // Turned 45 degrees: a diamond whose tips reach 0.707 units from its centre.
  auto* turned = scene.AddSprite("turned", "sprites/test/square.svg", {-3, -2, 0}, {0, 0, 1, 1});
  turned->transform().setEulerAngles({0, 0, 45});

  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({2, 1}), test::kGreen);
  // The green square spans 1.5 to 2.5 by 0.5 to 1.5: this point is just inside its corner, and the
  // next two are just outside its edges.
  EXPECT_EQ(scene.PixelAtWorld({2.4f, 0.6f}), test::kGreen);
  EXPECT_EQ(scene.PixelAtWorld({2.6f, 1}), test::kBlack);
  EXPECT_EQ(scene.PixelAtWorld({2, 1.6f}), test::kBlack);
  EXPECT_EQ(scene.PixelAtWorld({-2.5f, 1.5f}), test::kRed);
  EXPECT_EQ(scene.PixelAtWorld({-3.2f, 1.5f}), test::kBlack);
  EXPECT_EQ(scene.PixelAtWorld({-3, -2}), test::kBlue);
  // The diamond holds points whose x and y distances add up to at most 0.707. Here that is 0.6,
  // inside; on the next line it is 0.84, outside, though an unturned square would cover it.
  EXPECT_EQ(scene.PixelAtWorld({-3 + 0.6f, -2}), test::kBlue);            // past the upright edge
  EXPECT_EQ(scene.PixelAtWorld({-3 + 0.42f, -2 + 0.42f}), test::kBlack);  // the upright corner
  EXPECT_EQ(scene.renderer.lastFrame().visible, 3);

  // Moving the camera moves the picture, and what leaves the view is culled.
  scene.cameraObject->transform().setPosition({2, 1, -10});
  scene.Draw();
  // The camera now stands on the green square, which must therefore be at the surface's centre
  // pixel.
  EXPECT_EQ(scene.pixels.At(160, 90), test::kGreen);
  scene.cameraObject->transform().setPosition({100, 0, -10});
  scene.Draw();
  EXPECT_EQ(scene.renderer.lastFrame().visible, 0);
  EXPECT_EQ(scene.renderer.lastFrame().culled, 3);
}

TEST(RenderRenderer, MirroringByFlipNegativeScaleAndHalfTurn) {
  struct Case {
    const char* name;
    bool flipX;
    float scaleX;
    float turnY;
    bool mirrored;
  };
  // Each mirroring swaps the halves, so two of them cancel out.
  const Case cases[] = {
      {"plain", false, 1, 0, false},
      {"flipX", true, 1, 0, true},
      {"negative scale", false, -1, 0, true},
      {"flipX and negative scale", true, -1, 0, false},
      {"half turn about y", false, 1, 180, true},
  };
  RenderScene scene;
  // The image is red on its left half and blue on its right.
  auto* r = scene.AddSprite("halves", "sprites/test/halves.svg", {0, 0, 0});
  // One sprite serves all the cases, so every pass sets all three properties and nothing is left
  // over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->flipX = c.flipX;
    r->transform().setLocalScale({c.scaleX, 1, 1});
    r->transform().setEulerAngles({0, c.turnY, 0});
    scene.Draw();
    EXPECT_EQ(scene.PixelAtWorld({-0.5f, 0}), c.mirrored ? test::kBlue : test::kRed);
    EXPECT_EQ(scene.PixelAtWorld({0.5f, 0}), c.mirrored ? test::kRed : test::kBlue);
  }
  // flipY keeps left and right.
  r->flipX = false;
  r->flipY = true;
  r->transform().setLocalScale({1, 1, 1});
  r->transform().setEulerAngles({0, 0, 0});
  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({-0.5f, 0}), test::kRed);
}

TEST(RenderRenderer, DrawOrderIsLayerThenOrderThenCreation) {
  // All four sprites cover the same spot, so the centre pixel shows only the one drawn last.
  RenderScene scene;
  auto* front = scene.AddSprite("front", "sprites/test/square.svg", {0, 0, 0}, {0, 1, 0, 1});
  front->sortingLayer = SortingLayer::Foreground();
  // The orders are set against the layers, lowest in front and highest at the back, so sorting by
  // order first would show the wrong colour.
  front->sortingOrder = -5;
  auto* early = scene.AddSprite("early", "sprites/test/square.svg", {0, 0, 0}, {0, 0, 1, 1});
  early->sortingOrder = 10;
  auto* late = scene.AddSprite("late", "sprites/test/square.svg", {0, 0, 0}, {1, 0, 0, 1});
  late->sortingOrder = 10;
  auto* back = scene.AddSprite("back", "sprites/test/square.svg", {0, 0, 0}, {1, 0, 1, 1});
  back->sortingLayer = SortingLayer::Background();
  back->sortingOrder = 100;

  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({0, 0}), test::kGreen) << "a later layer beats any order";
  front->setEnabled(false);
  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({0, 0}), test::kRed) << "same layer and order: the later made is on top";
  early->sortingOrder = 11;
  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({0, 0}), test::kBlue);
  early->object().SetActive(false);
  // A renderer without a sprite draws nothing, not even a placeholder, and is not counted as
  // visible.
  late->sprite.reset();
  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({0, 0}), test::kMagenta) << "only the background one is left";
  EXPECT_EQ(scene.renderer.lastFrame().visible, 1);
}

TEST(RenderRenderer, MissingSpriteDrawsPlaceholderAndLogsOnce) {
  RenderScene scene;
  std::string error;
  // A failed load still returns a sprite, marked invalid and with the error filled in, so callers
  // can assign it without a null check.
  auto missing = scene.sprites.Load(test::kContent, "sprites/test/no-such.svg", {}, &error);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->valid());
  EXPECT_NE(error.find("no-such.svg"), std::string::npos) << error;

  SceneObject* o = scene.world.CreateObject("ghost");
  o->transform().setPosition({1, 1, 0});
  o->AddComponent<SpriteRenderer>()->sprite = missing;
  // Capturing starts after the load, so the one line expected below comes from drawing, and two
  // frames must not log it twice.
  LogCapture capture(scene.log);
  scene.Draw();
  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({1, 1}), test::kMagenta);
  EXPECT_EQ(scene.PixelAtWorld({2, 1}), test::kBlack);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].find("sprites/test/no-such.svg"), std::string::npos) << capture.Lines()[0];
  EXPECT_EQ(scene.renderer.lastFrame().placeholders, 1);
}

TEST(RenderRenderer, DebugLinesLastTheirDurationAndOverlaysDrawLast) {
  RenderScene scene;
  scene.AddSprite("square", "sprites/test/square.svg", {3, 0, 0}, {0, 0, 1, 1});
  scene.renderer.DrawLine({-4, -3, 0}, {4, -3, 0}, {1, 0, 0, 1});
  // Each Draw advances 1/60 s. At the second frame 0.033 s have passed and the line is still
  // there; after three more it is 0.083 s, past its 0.05.
  scene.renderer.DrawLine({-4, 3, 0}, {4, 3, 0}, {0, 1, 0, 1}, 0.05f);
  int overlay = scene.renderer.AddOverlayDrawer([](RenderBackend& b, const Camera* camera) {
    ASSERT_NE(camera, nullptr);
    Vector3 p = camera->WorldToScreenPoint({3, 0, 0});
    // A white square of 4 pixels centred on the blue sprite. It hides the blue only if overlays
    // are drawn after the world, and the blue returns once the drawer is removed.
    b.FillRect({p.x - 2, p.y - 2, 4, 4}, {1, 1, 1, 1});
  });

  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({0, -3}), test::kRed);
  EXPECT_EQ(scene.PixelAtWorld({0, 3}), test::kGreen);
  EXPECT_EQ(scene.PixelAtWorld({3, 0}), (Rgba8{255, 255, 255, 255})) << "the overlay covers the world";
  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({0, -3}), test::kBlack) << "a line without duration is drawn once";
  EXPECT_EQ(scene.PixelAtWorld({0, 3}), test::kGreen);
  scene.renderer.RemoveOverlayDrawer(overlay);
  for (int i = 0; i < 3; ++i) scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({0, 3}), test::kBlack);
  EXPECT_EQ(scene.PixelAtWorld({3, 0}), test::kBlue);
}

// PNG stores its integers with the highest byte first, whatever the machine's own order.
int ReadBigEndian(const unsigned char* p) { return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

TEST(RenderRenderer, ScreenshotIsAPngOfTheFrame) {
  // Width and height differ, so swapping them in the file would be noticed.
  RenderScene scene(400, 240);
  scene.AddSprite("square", "sprites/test/square.svg", {0, 0, 0});
  scene.Draw();
  std::string path = testing::TempDir() + "render_screenshot.png";
  // A picture left by an earlier run must not make a failed save look like a success.
  std::filesystem::remove(path);
  ASSERT_TRUE(scene.backend->SaveScreenshot(path)) << scene.backend->lastError();
  std::ifstream in(path, std::ios::binary);
  // Enough for the 8-byte signature, the first chunk's length and type, and then the width at byte
  // 16 and the height at byte 20.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(in.good());
  // The signature's first byte is not a letter; the name follows it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
  EXPECT_EQ(ReadBigEndian(header + 16), 400);
  EXPECT_EQ(ReadBigEndian(header + 20), 240);

  // The folder does not exist: saving must return false and name the file in the error, not create
  // the path.
  EXPECT_FALSE(scene.backend->SaveScreenshot(testing::TempDir() + "no/such/folder/shot.png"));
  EXPECT_NE(scene.backend->lastError().find("shot.png"), std::string::npos) << scene.backend->lastError();
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

TEST(RenderRenderer, TiledSpriteRepeatsInsteadOfStretching) {
  test::RenderScene scene;
  // halves.svg is 2 x 1 units, red left and blue right; tiled over 6 x 1 it shows three pairs.
  auto* strip = scene.AddSprite("strip", "sprites/test/halves.svg", {0, 0, 0});
  strip->size = {6, 1};
  strip->tiled = true;
  scene.Draw();
  // The strip runs from -3 to 3 and a pair starts at -3, -1 and 1. Each x is the middle of a red
  // half, and one unit further is the middle of its blue half.
  for (float x : {-2.5f, -0.5f, 1.5f}) {
    EXPECT_EQ(scene.PixelAtWorld({x, 0}), test::kRed) << x;
    EXPECT_EQ(scene.PixelAtWorld({x + 1, 0}), test::kBlue) << x;
  }
  strip->tiled = false;  // stretched: one red half, one blue half
  scene.Draw();
  EXPECT_EQ(scene.PixelAtWorld({-0.5f, 0}), test::kRed);
  EXPECT_EQ(scene.PixelAtWorld({0.5f, 0}), test::kBlue);
  // This spot was red while tiled. Stretched, everything right of the centre is blue.
  EXPECT_EQ(scene.PixelAtWorld({1.5f, 0}), test::kBlue);
}

}  // namespace
}  // namespace bv
