/*
 * Drives a Parallax layer through fixed steps of a bare World and checks where its anchor and
 * position end up. The fixture holds one camera tagged MainCamera and the layer made last; a test
 * places the layer, moves the camera and then steps, since the first step is when the layer takes
 * its anchor and size. Later steps put the layer at its anchor plus a fraction of the camera's
 * position, and move the anchor by whole widths once the camera has gone past. The last test
 * covers how the orientation enum is read from and written to JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/camera/Parallax.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/FakeBindContext.h"

namespace bv {
namespace {

// One fixed step per frame: frames of exactly the fixed step's length.
class ParallaxTest : public ::testing::Test {
 protected:
  // Each test gets its own world with the camera in place before a layer exists, so the layer can
  // find it when it starts.
  void SetUp() override {
    SceneObject* c = world.CreateObject("Main Camera");
    c->setTag("MainCamera");
    c->transform().setPosition({0, 0, -10});
    c->AddComponent<Camera>();
    camera = c;
  }
  // The fields are set after AddComponent, which works because they are read on the first step,
  // not when the component is added. A test can therefore still change the scale or initialOffset
  // before it calls Step. The sprite is 10 by 4, so an unscaled layer has a length of 10.
  Parallax* MakeLayer(Vector3 at, ParallaxOrientation orientation, float effectX, float effectY) {
    layer = world.CreateObject("Hills");
    layer->transform().setPosition(at);
    layer->AddComponent<SpriteRenderer>()->size = {10, 4};
    auto* p = layer->AddComponent<Parallax>();
    p->_parallaxOrientation = orientation;
    p->parallaxEffectX = effectX;
    p->parallaxEffectY = effectY;
    return p;
  }
  void Step() { world.Frame(world.time().fixedDeltaTime()); }
  void CameraTo(float x, float y) { camera->transform().setPosition({x, y, -10}); }
  Vector3 layerPosition() const { return layer->transform().position(); }

  Log log;
  World world{log};
  SceneObject* camera = nullptr;
  SceneObject* layer = nullptr;
};

// The anchor is position plus initialOffset: (1, 2, 5) + (3, -1, 0) = (4, 1, 5). Length and height
// are the sprite size times the scale: 10 * 2 = 20 and 4 * 0.5 = 2.
TEST_F(ParallaxTest, StartTakesAnchorAndSpriteSize) {
  Parallax* p = MakeLayer({1, 2, 5}, ParallaxOrientation::Both, 0, 0);
  layer->transform().setLocalScale({2, 0.5f, 1});
  p->initialOffset = {3, -1, 0};
  Step();
  EXPECT_TRUE(p->cam);
  EXPECT_EQ(p->startPosition, (Vector3{4, 1, 5}));
  EXPECT_FLOAT_EQ(p->length, 20);
  EXPECT_FLOAT_EQ(p->height, 2);

  SceneObject* bare = world.CreateObject("Bare");
  auto* q = bare->AddComponent<Parallax>();
  q->length = 7;
  q->height = 3;
  bare->AddComponent<SpriteRenderer>();  // nothing to draw: no size to take
  Step();
  EXPECT_EQ(q->length, 7);
  EXPECT_EQ(q->height, 3);
}

// With effect 0 the layer sits exactly on its anchor, so its position shows the anchor's shifts
// alone. At 9.5 the camera is still within one width of 10, and nothing shifts.
TEST_F(ParallaxTest, FixedLayerShiftsAnchorOneWidthPerStepUntilCaughtUp) {
  Parallax* p = MakeLayer({0, 0, 0}, ParallaxOrientation::CanMoveHorizontal, 0, 0);
  Step();
  CameraTo(9.5f, 0);
  Step();
  EXPECT_EQ(p->startPosition.x, 0);
  EXPECT_EQ(layerPosition().x, 0);

  CameraTo(35, 0);  // three widths past the anchor: one shift per step
  const float expected[] = {10, 20, 30, 30, 30};
  float shownAt = 0;
  for (float anchor : expected) {
    Step();
    EXPECT_EQ(layerPosition().x, shownAt);  // the layer moves to the anchor of the step before
    EXPECT_EQ(p->startPosition.x, anchor);
    shownAt = anchor;
  }
  // Going back works the same way: from 30 the anchor drops to 20, 10 and 0, and the fourth step
  // shows that it stays there, as -1 is within a width of 0.
  CameraTo(-1, 0);
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(p->startPosition.x, 0);
}

TEST_F(ParallaxTest, LayerFollowsItsFractionOnTheChosenAxes) {
  struct Case {
    ParallaxOrientation orientation;
    Vector3 expected;
  };
  // Camera at (4, 2); effects 0.5 and 0.25; anchor at the layer's start (1, 1, 3).
  const Case cases[] = {
      {ParallaxOrientation::CanMoveHorizontal, {3, 1, 3}},
      {ParallaxOrientation::CanMoveVertical, {1, 1.5f, 3}},
      {ParallaxOrientation::Both, {3, 1.5f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    // The camera returns to the origin before each new layer starts. Then x = 1 + 4 * 0.5 = 3 and
    // y = 1 + 2 * 0.25 = 1.5, while an axis outside the orientation keeps its 1.
    CameraTo(0, 0);
    MakeLayer({1, 1, 3}, c.orientation, 0.5f, 0.25f);
    Step();
    CameraTo(4, 2);
    Step();
    EXPECT_EQ(layerPosition(), c.expected);
  }
}

// A resting camera asks for the same place step after step; the layer must still get there
// whatever moved it or its parents in between.
TEST_F(ParallaxTest, UnderARestingCameraTheLayerKeepsItsPlaceWhateverMovesIt) {
  SceneObject* top = world.CreateObject("Scenery");
  SceneObject* middle = world.CreateObject("Background");
  middle->SetParent(top);
  middle->transform().setLocalPosition({0, 2, 0});
  MakeLayer({1, 3, 0}, ParallaxOrientation::CanMoveHorizontal, 0.5f, 0);
  layer->SetParent(middle);
  Step();
  CameraTo(4, 0);  // from here on the layer's place is x = 1 + 4 * 0.5
  struct Case {
    const char* change;
    std::function<void()> apply;
    float y;  // where the parents now put it
  };
  // The changes pile up from one case to the next, so order matters. Only x is the layer's own
  // here; y comes from the parents. The layer sits 1 above middle, which sits 2 above top, so
  // doubling top gives 2 * (2 + 1) = 6, and the new parent keeps that height.
  const Case cases[] = {
      {"nothing", [] {}, 3},
      {"the layer is moved",
       [&] {
         layer->transform().setPosition({9, 3, 0});
       },
       3},
      {"its parent moves",
       [&] {
         middle->transform().setLocalPosition({5, 2, 0});
       },
       3},
      {"the parent above scales",
       [&] {
         top->transform().setLocalScale({2, 2, 1});
       },
       6},
      {"a new parent", [&] { layer->SetParent(top); }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // This step brings the layer to rest first, so the change hits a layer that has already
    // reached its place.
    Step();
    c.apply();
    Step();
    EXPECT_NEAR(layerPosition().x, 3, 1e-5f);
    EXPECT_NEAR(layerPosition().y, c.y, 1e-5f);
  }
}

TEST_F(ParallaxTest, WithoutCameraNothingMoves) {
  // The camera goes before the layer is made, so the layer finds none when it starts. The
  // fixture's camera pointer must not be used after this, which rules out CameraTo.
  world.DestroyImmediate(camera);
  Parallax* p = MakeLayer({1, 1, 0}, ParallaxOrientation::Both, 0.5f, 0.5f);
  Step();
  Step();
  EXPECT_FALSE(p->cam);
  EXPECT_EQ(layerPosition(), (Vector3{1, 1, 0}));
}

using FakeBind = test::FakeBindContext;

TEST_F(ParallaxTest, OrientationBindsByNameOrNumber) {
  FakeBind ctx(world);
  ParallaxOrientation o = ParallaxOrientation::CanMoveVertical;
  EXPECT_TRUE(FieldCodec<ParallaxOrientation>::Read(o, "Both", ctx));
  EXPECT_EQ(o, ParallaxOrientation::Both);
  EXPECT_TRUE(FieldCodec<ParallaxOrientation>::Read(o, 1, ctx));
  EXPECT_EQ(o, ParallaxOrientation::CanMoveHorizontal);
  EXPECT_TRUE(ctx.errors.empty());
  // An unknown number, an unknown name and a boolean are refused, so true does not pass for 1.
  // Each refusal adds one error and leaves the value from the last good read.
  for (const nlohmann::json& bad :
       {nlohmann::json(3), nlohmann::json(-1), nlohmann::json("Diagonal"), nlohmann::json(true)})
    EXPECT_FALSE(FieldCodec<ParallaxOrientation>::Read(o, bad, ctx)) << bad.dump();
  EXPECT_EQ(ctx.errors.size(), 4u);
  EXPECT_EQ(o, ParallaxOrientation::CanMoveHorizontal);
  EXPECT_EQ(FieldCodec<ParallaxOrientation>::Write(ParallaxOrientation::Both), "Both");
}

}  // namespace
}  // namespace bv
