/*
 * Checks the camera's mapping between world and screen, and how the main camera is chosen. The
 * first test reuses one camera for a wide and a tall screen, so values kept from the earlier size
 * would show up as errors. The second changes tag, activity and existence in turn and asks for the
 * main camera after each.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace bv {
namespace {

struct ScreenCase {
  int width, height;
  float size;
  Vector3 eye;
};

TEST(RenderCamera, WorldAndScreenRoundTripAtTwoSizes) {
  Log log;
  World world(log);
  auto* camera = world.CreateObject("cam")->AddComponent<Camera>();
  for (const ScreenCase& c : {ScreenCase{1280, 720, 5, {0, 0, -10}}, ScreenCase{720, 1280, 3.5f, {12.5f, -4, -10}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    camera->SetScreenSize(c.width, c.height);
    camera->orthographicSize = c.size;
    camera->transform().setPosition(c.eye);

    // The camera's position is the screen's centre; the top edge is orthographicSize above it.
    Vector3 centre = camera->WorldToScreenPoint({c.eye.x, c.eye.y, 0});
    EXPECT_NEAR(centre.x, c.width / 2.f, 1e-3f);
    EXPECT_NEAR(centre.y, c.height / 2.f, 1e-3f);
    // The screen point's z is the distance in front of the camera: from -10 to 0 is 10.
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    Vector3 top = camera->WorldToScreenPoint({c.eye.x, c.eye.y + c.size, 0});
    // Screen y grows downwards, so the top edge is 0.
    EXPECT_NEAR(top.y, 0.f, 1e-3f);
    Vector3 right = camera->WorldToScreenPoint({c.eye.x + c.size * camera->aspect(), c.eye.y, 0});
    EXPECT_NEAR(right.x, static_cast<float>(c.width), 1e-2f);

    // The points lie at different depths, which must survive the round trip through z.
    for (Vector3 p : {Vector3{1.25f, -2.5f, 0}, Vector3{-7, 3, 4}, Vector3{c.eye.x + 0.1f, c.eye.y - 3, 1}}) {
      Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
      EXPECT_NEAR(back.z, p.z, 1e-4f);
    }
    WorldRect view = camera->ViewRect();
    EXPECT_NEAR(view.size().y, 2 * c.size, 1e-4f);
    // For the first case this is 10 high and 10 * 1280 / 720 = 17.78 wide.
    EXPECT_NEAR(view.size().x, 2 * c.size * c.width / c.height, 1e-3f);
  }
}

TEST(RenderCamera, MainCameraIsTaggedOneElseFirst) {
  Log log;
  World world(log);
  auto* first = world.CreateObject("first")->AddComponent<Camera>();
  auto* second = world.CreateObject("second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world), first);
  second->object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(world), second);
  // An inactive camera is passed over even with the tag. Once the first is destroyed only this
  // inactive one remains, and the answer is null.
  second->object().SetActive(false);
  EXPECT_EQ(Camera::main(world), first);
  world.DestroyImmediate(&first->object());
  EXPECT_EQ(Camera::main(world), nullptr);
}

}  // namespace
}  // namespace bv
