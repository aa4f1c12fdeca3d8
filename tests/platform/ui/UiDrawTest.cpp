/*
 * Draws canvases into an off-screen buffer and checks pixels read back from it, or counts the text
 * rasters, textures and allocations that frames cost. A test builds its scene through the rig and
 * the helpers here, runs rig.Frame to lay out and draw, then calls ReadPixels; a pointer event
 * shows in the picture only after another frame. Anchors run from the bottom-left while pixels run
 * from the top-left, so anchor {0, 1} is the corner at pixel (0, 0).
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldStill.h"
#include "tests/platform/content/TempContent.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace bv {
namespace {

using test::UiRig;

// Adds a label that fills its parent: anchors from (0, 0) to (1, 1) with zero size give it the
// parent's rectangle. Callers go on to set weight, colour or effect on the returned component.
Text* AddText(UiRig& rig, SceneObject* parent, const std::string& text, int fontSize) {
  UiRect* r = rig.AddRect(parent, "label", {0, 0}, {0, 0});
  r->anchorMax = {1, 1};
  auto* t = r->object().AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

// The anchor also says which part of the image sits there: {0, 1} puts the image's own top-left
// corner in the parent's top-left, {0.5, 0.5} centres it.
Image* AddImage(UiRig& rig, SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Color color) {
  UiRect* r = rig.AddRect(parent, name, anchor, size);
  auto* image = r->object().AddComponent<Image>();
  image->color = color;
  return image;
}

// Counts nearly white pixels, right and bottom edges excluded. The button face (0, 200, 0) does
// not count, so what is found on it is the label. The rectangle has to lie within the buffer.
int BrightPixels(const PixelBuffer& p, const ScreenRect& r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      Rgba8 c = p.At(x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++n;
    }
  return n;
}

TEST(UiDraw, AButtonWithALabelShowsAndDarkensWhilePressed) {
  UiRig rig(320, 180);
  SceneObject* canvas = rig.AddCanvas("Canvas");
  Button* button = rig.AddButton(canvas, "go", {0.5f, 0.5f}, {160, 80}, {});
  Text* label = AddText(rig, &button->object(), "GO", 48);
  label->bold = true;
  label->effect = TextEffect::Outline;
  PixelBuffer pixels;
  rig.Frame();
  ASSERT_TRUE(rig.backend->ReadPixels(pixels)) << rig.backend->lastError();

  ScreenRect r = button->GetComponent<UiRect>()->screenRect();  // 80..240 x 50..130
  EXPECT_EQ(pixels.At(84, 54), (Rgba8{0, 200, 0, 255})) << "the button's face";
  EXPECT_EQ(pixels.At(40, 20), (Rgba8{0, 0, 0, 255})) << "outside it";
  EXPECT_GT(BrightPixels(pixels, r), 150) << "the label's glyphs";
  EXPECT_EQ(BrightPixels(pixels, {0, 0, 320, 40}), 0);

  rig.Pointer(PointerEventType::Down, 0, UiRig::Center(*button));
  rig.Frame();
  ASSERT_TRUE(rig.backend->ReadPixels(pixels));
  EXPECT_NEAR(pixels.At(84, 54).g, 156, 2) << "tinted by the pressed colour";
  rig.Pointer(PointerEventType::Up, 0, UiRig::Center(*button));
  rig.Frame();
  ASSERT_TRUE(rig.backend->ReadPixels(pixels));
  EXPECT_EQ(pixels.At(84, 54).g, 200);
}

TEST(UiDraw, APressedButtonShrinksWithItsLabelAboutItsCentre) {
  UiRig rig(320, 180);
  SceneObject* canvas = rig.AddCanvas("Canvas");
  Button* button = rig.AddButton(canvas, "go", {0.5f, 0.5f}, {160, 80}, {});  // 80..240 x 50..130
  // A point moves half way towards the centre (160, 90): x 80 becomes 160 - 40 = 120 and y 50
  // becomes 70, for the face and its child alike.
  button->pressedScale = 0.5f;
  // White leaves the colours unchanged, so the pressed picture can be compared exactly.
  button->pressedColor = Color::White();
  AddImage(rig, &button->object(), "inner", {0, 1}, {20, 20}, Color::FromBytes(255, 0, 0));  // 80..100 x 50..70
  PixelBuffer pixels;
  rig.Frame();
  rig.Pointer(PointerEventType::Down, 0, UiRig::Center(*button));
  rig.Frame();
  ASSERT_TRUE(rig.backend->ReadPixels(pixels));
  EXPECT_EQ(pixels.At(84, 54), (Rgba8{0, 0, 0, 255})) << "the face left its old corner";
  EXPECT_EQ(pixels.At(124, 74), (Rgba8{255, 0, 0, 255})) << "the child moved in with it (120..130 x 70..80)";
  EXPECT_EQ(pixels.At(135, 85), (Rgba8{0, 200, 0, 255})) << "the face, half size, centred (120..200 x 70..110)";
  EXPECT_EQ(pixels.At(205, 90), (Rgba8{0, 0, 0, 255}));
  EXPECT_TRUE(button->GetComponent<UiRect>()->ContainsScreenPoint({84, 54})) << "what a pointer hits keeps its size";
  rig.Pointer(PointerEventType::Up, 0, UiRig::Center(*button));
  rig.Frame();
  ASSERT_TRUE(rig.backend->ReadPixels(pixels));
  // Back at full size the child covers this corner again, hence red and not the face's green.
  EXPECT_EQ(pixels.At(84, 54), (Rgba8{255, 0, 0, 255}));
}

TEST(UiDraw, ASlicedImageKeepsItsCornersAtAnySize) {
  // 30 x 30: a red band 10 wide round a blue centre.
  test::TempContent files;
  files.Write("frame.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30" viewBox="0 0 30 30">
    <rect width="30" height="30" fill="#ff0000"/><rect x="10" y="10" width="10" height="10" fill="#0000ff"/></svg>)");
  UiRig rig(320, 180);
  std::string error;
  SpriteHandle frame = rig.sprites.LoadFile(files.root() + "/frame.svg", {}, &error);
  ASSERT_TRUE(frame && frame->valid()) << error;
  // At 200 x 100 a plain stretch would make the left band 200 / 3 = 67 wide, so blue at x 14 shows
  // that it stayed 10. Slice scale 2 makes it 20, between the probes at 16 and 25. At 16 x 16 two
  // 10-wide borders would need 20, so they shrink to 8 each and no blue is left.
  struct Case {
    const char* what;
    Vector2 size;
    float sliceScale;
    Vector2 probe;  // from the rectangle's top-left
    bool red;
  } cases[] = {
      {"in the left band", {200, 100}, 1, {5, 50}, true},
      {"just past the left band: the band did not stretch", {200, 100}, 1, {14, 50}, false},
      {"in the top band", {200, 100}, 1, {100, 5}, true},
      {"in the bottom-right corner", {200, 100}, 1, {195, 95}, true},
      {"the centre stretched", {200, 100}, 1, {100, 50}, false},
      {"corners twice as large", {200, 100}, 2, {16, 50}, true},
      {"past the doubled band", {200, 100}, 2, {25, 50}, false},
      {"corners that do not fit shrink together", {16, 16}, 1, {8, 8}, true},
  };
  for (const Case& c : cases) {
    SceneObject* canvas = rig.AddCanvas("Canvas");
    Image* image = AddImage(rig, canvas, "plate", {0, 1}, c.size, Color::White());
    image->sprite = frame;
    image->slice = {10, 10, 10, 10};
    image->sliceScale = c.sliceScale;
    PixelBuffer pixels;
    rig.Frame();
    ASSERT_TRUE(rig.backend->ReadPixels(pixels));
    Rgba8 p = pixels.At(static_cast<int>(c.probe.x), static_cast<int>(c.probe.y));
    EXPECT_EQ(p.r > 200 && p.b < 50, c.red) << c.what << ": " << int{p.r} << "," << int{p.g} << "," << int{p.b};
    // Blue is tested as well as red, so a blend of the two fails one of the checks.
    EXPECT_EQ(p.b > 200 && p.r < 50, !c.red) << c.what;
    // Removed at once, so the next case does not share the screen with this one's image.
    rig.world.DestroyImmediate(canvas);
  }
}

// The world's last frame, copied while capturing and held for a panel's backdrop after the world
// itself changed (a level switched off).
TEST(UiDraw, AHeldWorldFrameDrawsBehindThePanelUntilReleased) {
  UiRig rig(320, 180);
  rig.world.Provide(&rig.ui);
  Camera* camera = rig.world.CreateObject("Camera")->AddComponent<Camera>();
  camera->backgroundColor = Color::FromBytes(255, 0, 0);
  SceneObject* canvas = rig.AddCanvas("Canvas");
  UiRect* backdrop = rig.AddRect(canvas, "Still", {0, 0}, {0, 0});
  backdrop->anchorMax = {1, 1};
  backdrop->object().AddComponent<WorldStill>();
  PixelBuffer pixels;
  auto centre = [&] {
    EXPECT_TRUE(rig.backend->ReadPixels(pixels));
    return pixels.At(160, 90);
  };

  rig.ui.HoldWorldStill();
  rig.Frame();
  EXPECT_EQ(centre(), (Rgba8{255, 0, 0, 255})) << "nothing copied, nothing held: the world shows";
  rig.ui.ReleaseWorldStill();

  // Red is copied, then blue replaces it; the hold keeps blue while the live world turns green.
  // Two frames follow the hold to show that the picture stays and is not shown for one frame only.
  rig.ui.CaptureWorld(true);
  rig.Frame();
  camera->backgroundColor = Color::FromBytes(0, 0, 255);
  rig.Frame();
  rig.ui.HoldWorldStill();
  camera->backgroundColor = Color::FromBytes(0, 255, 0);
  rig.Frame();
  rig.Frame();
  EXPECT_EQ(centre(), (Rgba8{0, 0, 255, 255})) << "the last frame copied before the hold";
  EXPECT_FALSE(rig.ui.capturingWorld());

  rig.ui.ReleaseWorldStill();
  rig.Frame();
  EXPECT_EQ(centre(), (Rgba8{0, 255, 0, 255})) << "released: the live world";
}

TEST(UiDraw, ASteadyFrameRendersNoText) {
  UiRig rig(320, 180);
  // A 640 x 360 canvas on a 320 x 180 screen gives the scale of 0.5, so the 40 font is rendered at
  // half size.
  SceneObject* canvas = rig.AddCanvas("Canvas", {640, 360}, 0.5f);  // scale 0.5
  Text* score = AddText(rig, canvas, "Score 10", 40);
  AddText(rig, canvas, "Level 3", 40);
  TextCache& cache = rig.ui.textCache();
  rig.Frame();
  EXPECT_EQ(cache.renderCount(), 2);
  for (int i = 0; i < 5; ++i) rig.Frame();
  EXPECT_EQ(cache.renderCount(), 2);

  // Colour and fades are tints of the same raster.
  score->color = Color::FromBytes(255, 220, 0);
  score->setAlpha(0.4f);
  rig.Frame();
  EXPECT_EQ(cache.renderCount(), 2);
  score->text = "Score 11";
  rig.Frame();
  rig.Frame();
  EXPECT_EQ(cache.renderCount(), 3);
  // The screen doubles: the canvas scale doubles and both texts render at the new pixel size.
  rig.backend = OffscreenBackend::Create(640, 360);
  // The renderer holds the backend as a plain pointer, so it has to be told when rig.backend is
  // replaced. The scale is now 1, and both texts are rendered again: 3 + 2 = 5.
  rig.renderer.setBackend(rig.backend.get());
  rig.Frame();
  EXPECT_EQ(cache.renderCount(), 5);
  // Texts nobody draws any more are released after a while.
  for (int i = 0; i < 200; ++i) rig.Frame();
  // Of the five rasters made, only the two with the present text at the present size are still
  // drawn.
  EXPECT_EQ(cache.size(), 2u);
}

TEST(UiDraw, GroupsFadeMasksClipAndCanvasesStackBySortingOrder) {
  UiRig rig(320, 180);
  // Made first yet drawn on top: sorting order 5 against 0 decides, not the order of creation.
  SceneObject* front = rig.AddCanvas("Front", {}, 0, 5);
  SceneObject* back = rig.AddCanvas("Back", {}, 0, 0);
  AddImage(rig, front, "blue", {0, 1}, {100, 100}, Color::FromBytes(0, 0, 255));
  AddImage(rig, back, "under", {0, 1}, {100, 100}, Color::FromBytes(255, 0, 0));
  Image* faded = AddImage(rig, back, "faded", {1, 1}, {100, 100}, Color::FromBytes(255, 0, 0));
  faded->object().AddComponent<CanvasGroup>()->groupAlpha = 0.5f;
  Image* window = AddImage(rig, back, "window", {0, 0}, {60, 60}, Color::FromBytes(0, 255, 0));
  window->object().AddComponent<Mask>()->showMaskGraphic = false;
  // The child spans x -70 to 130 and y 50 to 250 around the window's centre (30, 150), while the
  // window covers 0 to 60 and 120 to 180. Unclipped, it would be white at both (70, 170) and (10,
  // 110).
  AddImage(rig, &window->object(), "inside", {0.5f, 0.5f}, {200, 200}, Color::White());
  PixelBuffer pixels;
  rig.Frame();
  ASSERT_TRUE(rig.backend->ReadPixels(pixels));
  EXPECT_EQ(pixels.At(10, 10), (Rgba8{0, 0, 255, 255})) << "the later sorting order on top";
  EXPECT_NEAR(pixels.At(310, 10).r, 128, 2) << "half faded over black";
  EXPECT_EQ(pixels.At(10, 170), (Rgba8{255, 255, 255, 255})) << "inside the mask";
  EXPECT_EQ(pixels.At(70, 170), (Rgba8{0, 0, 0, 255})) << "clipped by the mask";
  EXPECT_EQ(pixels.At(10, 110), (Rgba8{0, 0, 0, 255})) << "clipped by the mask";
}

TEST(UiDraw, SteadyFramesAllocateNothing) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  UiRig rig(320, 180);
  SceneObject* canvas = rig.AddCanvas("Canvas", {1280, 720}, 0.5f);
  for (int i = 0; i < 6; ++i) {
    Button* b = rig.AddButton(canvas, "b" + std::to_string(i), {0, 0}, {100, 100}, {110.f * i, 0});
    AddText(rig, &b->object(), std::to_string(i), 40)->effect = TextEffect::Shadow;
  }
  // Warm-up: the labels are rendered in the first frames, and that work must not be counted.
  for (int i = 0; i < 70; ++i) rig.Frame();
  test::AllocationCounter counter;
  for (int i = 0; i < 120; ++i) rig.Frame();
  EXPECT_EQ(counter.count(), 0u);
}

// A score that changes every frame, tinted with a shadow as the HUD draws it: once its glyphs are
// known and textures of its sizes have been handed back, a frame allocates nothing and makes no
// texture; and a number drawn from a reused texture is the picture a fresh one gives.
TEST(UiDraw, ACounterThatChangesEveryFrameAllocatesNothingOnceWarm) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  auto addCounter = [](UiRig& rig) {
    SceneObject* canvas = rig.AddCanvas("Canvas", {640, 360}, 0.5f);
    Text* t = AddText(rig, canvas, "100", 40);
    t->color = Color::FromBytes(255, 220, 0);
    t->effect = TextEffect::Shadow;
    t->effectColor = Color{0, 0, 0, 0.5f};
    return t;
  };
  UiRig rig(320, 180);
  Text* counter = addCounter(rig);
  int shown = 100;
  auto next = [&] {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", ++shown);
    // Formats on the stack and writes into the string's present room; the counted values stay
    // three digits long, so the test itself adds no allocation to the count.
    counter->text.assign(digits, static_cast<size_t>(n));
    rig.Frame();
  };
  for (int i = 0; i < 400; ++i) next();
  const int made = rig.ui.textCache().texturesMade();
  test::AllocationCounter allocations;
  for (int i = 0; i < 300; ++i) next();
  EXPECT_EQ(allocations.count(), 0u);
  EXPECT_EQ(rig.ui.textCache().texturesMade(), made);

  // The fresh one after a first frame without it, as a new text in a running game.
  UiRig fresh(320, 180);
  Text* freshCounter = addCounter(fresh);
  freshCounter->text.clear();
  fresh.Frame();
  freshCounter->text = "987";
  // The counter stopped at 800, so 987 is a number it has not drawn before, and its picture cannot
  // be left over from an earlier frame.
  counter->text = "987";
  PixelBuffer reused, made1;
  for (int frame = 0; frame < 3; ++frame) {  // drawn tinted, then from the baked colours
    rig.Frame();
    fresh.Frame();
    ASSERT_TRUE(rig.backend->ReadPixels(reused));
    ASSERT_TRUE(fresh.backend->ReadPixels(made1));
    EXPECT_TRUE(reused.bytes == made1.bytes) << "frame " << frame;
  }
}

}  // namespace
}  // namespace bv
