/*
 * Checks where rectangles land after a layout pass, covering canvas scaling, anchors, row, column
 * and grid groups, content fitting and local scale. Apart from the scale factor test, which calls
 * a bare CanvasScaler, the tests build a canvas in a UiRig, run Frame() and then read the
 * rectangles, so a changed setting needs another Frame() before the next read. Two spaces are
 * compared: screenRect() is in output pixels with y down from the top, while rect() is in canvas
 * units with y up from the canvas's bottom left, not relative to the parent.
 */
#include <gtest/gtest.h>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace bv {
namespace {

using test::UiRig;

// The tolerance absorbs float rounding. The checks are EXPECTs, so one wrong edge still lets the
// other three report, and the label tells which case failed.
void ExpectRect(const ScreenRect& r, ScreenRect want, const std::string& what) {
  EXPECT_NEAR(r.x, want.x, 0.01f) << what;
  EXPECT_NEAR(r.y, want.y, 0.01f) << what;
  EXPECT_NEAR(r.width, want.width, 0.01f) << what;
  EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

// Only borrows the four fields of ScreenRect to share the comparison; y is not flipped, so both
// rectangles stay in canvas units.
void ExpectRect(const CanvasRect& r, CanvasRect want, const std::string& what) {
  ExpectRect(ScreenRect{r.x, r.y, r.width, r.height}, {want.x, want.y, want.width, want.height}, what);
}

// The blend is a geometric mean weighted by match. At 2400x1080 the ratios are 1.875 and 1.5, and
// match 0.5 gives sqrt(1.875 * 1.5) = 1.6771, not the plain average 1.6875.
TEST(UiLayout, ScaleFactorBlendsWidthAndHeightLogarithmically) {
  struct Case {
    float width, height, match, scale;
  } cases[] = {
      {1280, 720, 0, 1},       {1280, 720, 1, 1},       {2560, 1440, 0.5f, 2},
      {720, 1280, 0, 0.5625f}, {720, 1280, 1, 1.7778f}, {720, 1280, 0.5f, 1},  // portrait
      {2400, 1080, 0, 1.875f}, {2400, 1080, 1, 1.5f},   {2400, 1080, 0.5f, 1.6771f},
      {2400, 1080, 7, 1.5f},  // match is clamped to 0..1
  };
  CanvasScaler scaler;
  scaler.referenceResolution = {1280, 720};
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.width, c.height), c.scale, 1e-3f)
        << c.width << "x" << c.height << " match " << c.match;
  }
  // Bad settings and empty screens never give a zero or infinite scale.
  scaler.referenceResolution = {0, 720};
  EXPECT_EQ(scaler.ComputeScaleFactor(1280, 720), 1);
  scaler.referenceResolution = {1280, 720};
  EXPECT_EQ(scaler.ComputeScaleFactor(0, 0), 1);
  scaler.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 0;
  EXPECT_EQ(scaler.ComputeScaleFactor(1280, 720), 1);
}

TEST(UiLayout, AnchoredRectsFollowTheScreenInBothOrientations) {
  UiRig rig;
  SceneObject* canvas = rig.AddCanvas("Canvas", {1280, 720}, 0.5f);
  // The one anchor given to AddRect also acts as the pivot: the right edge sits 40 in from the
  // screen's right, so x = 1280 - 40 - 170 = 1070, and y down the screen = 720 - 40 - 170 = 510.
  UiRect* corner = rig.AddRect(canvas, "corner", {1, 0}, {170, 170}, {-40, 40});
  // With the anchors stretched over the parent, the size is a difference from the parent's: 1280 -
  // 20 = 1260. The centred pivot splits the 20 into 10 a side.
  UiRect* inset = rig.AddRect(canvas, "inset", {0, 0}, {-20, -20});
  inset->anchorMax = {1, 1};
  inset->pivot = {0.5f, 0.5f};
  UiRect* top = rig.AddRect(canvas, "top", {0.5f, 1}, {400, 100}, {0, -20});
  // Stretched with no size difference, so it must match its parent corner at every screen size.
  UiRect* fill = rig.AddRect(&corner->object(), "fill", {0, 0}, {0, 0});
  fill->anchorMax = {1, 1};

  struct Case {
    int width, height;
    ScreenRect corner, inset, top;
  } cases[] = {
      {1280, 720, {1070, 510, 170, 170}, {10, 10, 1260, 700}, {440, 20, 400, 100}},
      {720, 1280, {510, 1070, 170, 170}, {10, 10, 700, 1260}, {160, 20, 400, 100}},     // scale 1 at match 0.5
      {2560, 1440, {2140, 1020, 340, 340}, {20, 20, 2520, 1400}, {880, 40, 800, 200}},  // scale 2
  };
  for (const Case& c : cases) {
    rig.ui.setScreenSize(c.width, c.height);
    rig.Frame();
    std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
    ExpectRect(corner->screenRect(), c.corner, "corner " + at);
    ExpectRect(inset->screenRect(), c.inset, "inset " + at);
    ExpectRect(top->screenRect(), c.top, "top " + at);
    ExpectRect(fill->screenRect(), c.corner, "fill " + at);
  }
}

TEST(UiLayout, LinearGroupsPlaceChildrenInOrderWithPaddingSpacingAndAlignment) {
  UiRig rig;
  SceneObject* canvas = rig.AddCanvas("Canvas");
  UiRect* row = rig.AddRect(canvas, "row", {0, 0}, {500, 100});
  auto* h = row->object().AddComponent<HorizontalLayoutGroup>();
  h->padding = {10, 10, 10, 10};
  h->spacing = 5;
  h->childAlignment = TextAnchor::MiddleLeft;
  UiRect* a = rig.AddRect(&row->object(), "a", {0.5f, 0.5f}, {100, 50});
  UiRect* hidden = rig.AddRect(&row->object(), "hidden", {0.5f, 0.5f}, {300, 50});
  hidden->object().SetActive(false);
  UiRect* b = rig.AddRect(&row->object(), "b", {0.5f, 0.5f}, {50, 80});
  // Placed by its own anchor at the row's top right: x = 500 - 20 = 480, y = 100 - 20 = 80.
  UiRect* free = rig.AddRect(&row->object(), "free", {1, 1}, {20, 20});
  free->ignoreLayout = true;

  UiRect* column = rig.AddRect(canvas, "column", {0, 0}, {200, 400}, {600, 0});
  auto* v = column->object().AddComponent<VerticalLayoutGroup>();
  v->padding.top = 10;
  v->spacing = 10;
  v->childAlignment = TextAnchor::UpperCenter;
  UiRect* c = rig.AddRect(&column->object(), "c", {0, 0}, {100, 50});
  UiRect* d = rig.AddRect(&column->object(), "d", {0, 0}, {150, 60});

  rig.Frame();
  // Padding leaves 80 of height, so a sits at 10 + (80 - 50) / 2 = 25. Next, b starts at 10 + 100
  // + 5 = 115; the inactive child costs neither width nor spacing.
  ExpectRect(a->rect(), {10, 25, 100, 50}, "row a");
  ExpectRect(b->rect(), {115, 10, 50, 80}, "row b, after the hidden child");
  ExpectRect(free->rect(), {480, 80, 20, 20}, "ignored by the layout");
  // Children run downwards while y grows upwards: c is at 400 - 10 - 50 = 340, then d at 340 - 10
  // - 60 = 270.
  ExpectRect(c->rect(), {650, 340, 100, 50}, "column c");
  ExpectRect(d->rect(), {625, 270, 150, 60}, "column d");

  h->childAlignment = TextAnchor::LowerCenter;
  v->childForceExpandWidth = true;
  v->childAlignment = TextAnchor::LowerLeft;
  rig.Frame();
  // The two children and their gap take 155 of the 480 inside the padding, so a starts at 10 +
  // (480 - 155) / 2 = 172.5.
  ExpectRect(a->rect(), {172.5f, 10, 100, 50}, "centred row");
  // Lower alignment keeps the order: d, the last child, rests on the bottom and c stands above it
  // at 60 + 10 = 70.
  ExpectRect(c->rect(), {600, 70, 200, 50}, "stretched column from the bottom");
  ExpectRect(d->rect(), {600, 0, 200, 60}, "stretched column from the bottom");

  h->childForceExpandWidth = true;
  rig.Frame();
  // Just a and b share the width, 237.5 each; the hidden and ignored children get no part of it.
  EXPECT_NEAR(a->rect().width, (480 - 5) / 2.f, 0.01f) << "the row shared out";
  EXPECT_NEAR(b->rect().x, 10 + (480 - 5) / 2.f + 5, 0.01f);
}

TEST(UiLayout, GridFillsRowsAndAFitterSizesContentToItsChildren) {
  UiRig rig;
  SceneObject* canvas = rig.AddCanvas("Canvas");
  UiRect* grid = rig.AddRect(canvas, "grid", {0, 0}, {330, 300});
  auto* g = grid->object().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 100};
  g->spacing = {10, 10};
  std::vector<UiRect*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(rig.AddRect(&grid->object(), "cell" + std::to_string(i), {0, 0}, {1, 1}));
  rig.Frame();
  // Three columns need 320 of the 330 width and a fourth would need 430, so the fourth cell wraps
  // to the second row, at y = 300 - 100 - 10 - 100 = 90.
  CanvasRect flexible[] = {
      {0, 200, 100, 100}, {110, 200, 100, 100}, {220, 200, 100, 100}, {0, 90, 100, 100}, {110, 90, 100, 100}};
  for (size_t i = 0; i < cells.size(); ++i)
    ExpectRect(cells[i]->rect(), flexible[i], "flexible cell " + std::to_string(i));

  g->constraint = GridConstraint::FixedColumnCount;
  g->constraintCount = 2;
  g->childAlignment = TextAnchor::UpperCenter;
  rig.Frame();
  // Two columns take 210, leaving (330 - 210) / 2 = 60 on the left.
  ExpectRect(cells[2]->rect(), {60, 90, 100, 100}, "two centred columns");
  // Cells are not shrunk to fit: three rows need 320 of the 300 height, so the last hangs 20 below
  // the grid.
  ExpectRect(cells[4]->rect(), {60, -20, 100, 100}, "third row overflows");

  // Scroll content: anchored to the top of its parent, as tall as its column of items.
  UiRect* content = rig.AddRect(canvas, "content", {0.5f, 1}, {200, 10});
  auto* column = content->object().AddComponent<VerticalLayoutGroup>();
  column->spacing = 10;
  column->padding = {0, 0, 5, 5};
  content->object().AddComponent<ContentSizeFitter>();
  for (int i = 0; i < 3; ++i) rig.AddRect(&content->object(), "item", {0, 0}, {200, 50});
  rig.Frame();
  // Height is 3 * 50 + 2 * 10 + 5 + 5 = 180, replacing the 10 it was made with. The pivot at the
  // top keeps the upper edge at 720, so the content grows downwards.
  ExpectRect(content->rect(), {540, 720 - 180, 200, 180}, "fitted to three items");
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

TEST(UiLayout, LocalScaleResizesTheRectangleAboutItsPivot) {
  test::UiRig rig;
  SceneObject* canvas = rig.AddCanvas("Canvas");
  // A bar pinned at its left end: a scale curve drains it towards the left.
  UiRect* bar = rig.AddRect(canvas, "bar", {0, 0}, {200, 20}, {100, 50});
  struct Case {
    float scale, x, width;
  };
  // A negative scale is held at zero width instead of mirroring the bar, and x stays at the pivot
  // throughout.
  for (const Case c : {Case{1, 100, 200}, Case{0.25f, 100, 50}, Case{0, 100, 0}, Case{-1, 100, 0}}) {
    bar->transform().setLocalScale({c.scale, 1, 1});
    rig.Frame();
    EXPECT_FLOAT_EQ(bar->rect().x, c.x) << c.scale;
    EXPECT_FLOAT_EQ(bar->rect().width, c.width) << c.scale;
    EXPECT_FLOAT_EQ(bar->rect().height, 20) << c.scale;
  }
  // The position of 100 now places the right edge, so at half scale the bar spans 0 to 100.
  bar->pivot = {1, 0};  // pinned at its right end instead
  bar->transform().setLocalScale({0.5f, 1, 1});
  rig.Frame();
  EXPECT_FLOAT_EQ(bar->rect().right(), 100);
  EXPECT_FLOAT_EQ(bar->rect().width, 100);
}

}  // namespace
}  // namespace bv
