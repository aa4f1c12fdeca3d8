// A rig drawn inside the interface: in the figure's rectangle, feet at its bottom centre, and
// nowhere in the world behind it.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiFigure.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace bv {
namespace {

TEST(UiFigure, DrawsItsPartsInItsRectangleAndTakesThemOutOfTheWorld) {
  test::UiRig rig(320, 180);
  SceneObject* eye = rig.world.CreateObject("camera");
  eye->transform().setPosition({0, 0, -10});
  auto* camera = eye->AddComponent<Camera>();
  camera->orthographicSize = 1.8f;  // 50 px a unit
  camera->backgroundColor = {0, 0, 0, 1};
  SceneObject* canvas = rig.AddCanvas("Canvas");
  // Built in one batch, as content is: the figure gathers its parts when it is first enabled.
  rig.world.BeginBatch();
  // 100 x 100 at the bottom-left corner, 20 in: screen x 20..120, y 60..160; feet at (70, 160).
  UiRect* box = rig.AddRect(canvas, "figure", {0, 0}, {100, 100}, {20, 20});
  auto* figure = box->object().AddComponent<UiFigure>();
  figure->unitsPerWorld = 40;
  SceneObject* part = rig.world.CreateObject("part", &box->object());
  part->transform().setLocalPosition({0, 0.5f, 0});  // a unit square standing on the feet
  auto* square = part->AddComponent<SpriteRenderer>();
  square->sprite = rig.sprites.Load(BRENVOLT_SOURCE_CONTENT, "sprites/test/square.svg");
  square->color = {1, 0, 0, 1};
  rig.world.CommitBatch();
  ASSERT_TRUE(square->sprite);
  rig.Frame();

  PixelBuffer pixels;
  ASSERT_TRUE(rig.backend->ReadPixels(pixels)) << rig.backend->lastError();
  EXPECT_EQ(pixels.At(70, 140), (Rgba8{255, 0, 0, 255})) << "inside the 40 px square over the feet";
  EXPECT_EQ(pixels.At(70, 115), (Rgba8{0, 0, 0, 255})) << "above it";
  EXPECT_EQ(pixels.At(95, 140), (Rgba8{0, 0, 0, 255})) << "beside it";
  const Vector3 inWorld = camera->WorldToScreenPoint(part->transform().position());
  EXPECT_EQ(pixels.At(static_cast<int>(inWorld.x), static_cast<int>(inWorld.y)), (Rgba8{0, 0, 0, 255}))
      << "the world's pass leaves it alone";

  part->SetActive(false);
  rig.Frame();
  ASSERT_TRUE(rig.backend->ReadPixels(pixels));
  EXPECT_EQ(pixels.At(70, 140), (Rgba8{0, 0, 0, 255})) << "an inactive part is not drawn";
}

}  // namespace
}  // namespace bv
