/*
 * Feeds made-up pointer events straight into a Thumbstick and checks the direction it reports and
 * where its thumb image goes. A press claims the stick for one pointer id, drags from that id set
 * the raw direction, and GetDirection moves a smoothed value towards it on each read. Release
 * zeroes the raw direction at once but leaves the thumb where it was, to glide home over later
 * frames. Only the glide test therefore needs to advance the world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/Thumbstick.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

using bv::PointerEventType;
using bv::Vector2;

struct ThumbstickFixture : ::testing::Test {
  // Must stay above world, which takes it in its constructor: members are built in order of
  // declaration and destroyed in reverse.
  bv::Log log;
  bv::World world{log};
  bv::Thumbstick* stick = nullptr;
  bv::SceneObject* thumb = nullptr;

  // A 200 x 100 stick centred at (300, 500): x spans [200, 400], y [450, 550].
  void SetUp() override {
    // The batch holds back the stick's creation step until the commit, so it works out its
    // rectangle from the size and position set here and not from the defaults.
    world.BeginBatch();
    auto* o = world.CreateObject("stick");
    stick = o->AddComponent<bv::Thumbstick>();
    thumb = world.CreateObject("thumb");
    stick->thumbImage = thumb;
    stick->size = {200, 100};
    o->transform().setPosition({300, 500, 0});
    thumb->transform().setPosition({300, 500, 0});
    world.CommitBatch();
  }
  static bv::PointerEvent Event(PointerEventType t, int id, float x, float y) { return {t, id, {x, y}}; }
};

TEST(ThumbstickDeadZone, MultipliesByTheDeflectionItself) {
  struct Case {
    float v, deadZone, expected;
  };
  const Case cases[] = {
      {0.5f, 0.25f, 0.5f * 0.25f / 0.75f},
      {-0.5f, 0.25f, -0.5f * 0.25f / 0.75f},
      {0.2f, 0.25f, 0},
      {0.25f, 0.25f, 0},
      {1, 0.25f, 1},
      {-1, 0.25f, -1},
      {0.5f, 0, 0.25f},
      {1, 1, 1},
      {0.9f, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(bv::Thumbstick::ApplyDeadZone(c.v, c.deadZone), c.expected, 1e-6) << c.v << " " << c.deadZone;
}

TEST_F(ThumbstickFixture, TakesItsRectangleAtCreation) {
  EXPECT_EQ(stick->center, (Vector2{300, 500}));
  EXPECT_EQ(stick->minX, 200);
  EXPECT_EQ(stick->maxX, 400);
  EXPECT_EQ(stick->minY, 450);
  EXPECT_EQ(stick->maxY, 550);
  EXPECT_EQ(stick->pointerID, -999);
}

// Each axis is divided by its own half extent before the dead zone applies: (350, 525) is 50 / 100
// and 25 / 50, so 0.5 on both, which the default zone of 0.25 turns into 0.167.
TEST_F(ThumbstickFixture, DeflectionIsNormalisedPerAxisAndClampedToTheRectangle) {
  struct Case {
    Vector2 p, direction, thumbAt;
  };
  const Case cases[] = {
      {{320, 550}, {0, 1}, {320, 550}},   // 0.2 on x falls in the dead zone
      {{500, 300}, {1, -1}, {400, 450}},  // outside: clamped to the corner
      {{350, 525}, {0.5f * 0.25f / 0.75f, 0.5f * 0.25f / 0.75f}, {350, 525}},
  };
  stick->OnPointerDown(Event(PointerEventType::Down, 2, 300, 500));
  for (const Case& c : cases) {
    stick->OnDrag(Event(PointerEventType::Move, 2, c.p.x, c.p.y));
    EXPECT_NEAR(stick->direction.x, c.direction.x, 1e-6);
    EXPECT_NEAR(stick->direction.y, c.direction.y, 1e-6);
    EXPECT_EQ(thumb->transform().position(), (bv::Vector3{c.thumbAt.x, c.thumbAt.y, 0}));
    EXPECT_EQ(stick->GetDirection(), stick->direction);  // the default smoothing reaches it in one read
  }
}

TEST_F(ThumbstickFixture, OnlyTheTrackedPointerSteersIt) {
  stick->OnPointerDown(Event(PointerEventType::Down, 0, 400, 500));
  // At (200, 450) this finger would give (-1, -1) if it were followed, so the unchanged (1, 0)
  // below shows that its press, drag and release were all ignored.
  stick->OnPointerDown(Event(PointerEventType::Down, 1, 200, 450));  // second finger
  stick->OnDrag(Event(PointerEventType::Move, 1, 200, 450));
  stick->OnPointerUp(Event(PointerEventType::Up, 1, 200, 450));
  EXPECT_EQ(stick->pointerID, 0);
  EXPECT_EQ(stick->direction, (Vector2{1, 0}));

  stick->OnPointerUp(Event(PointerEventType::Up, 0, 400, 500));
  EXPECT_EQ(stick->pointerID, -999);
  EXPECT_EQ(stick->direction, (Vector2{0, 0}));
  EXPECT_EQ(thumb->transform().position(), (bv::Vector3{400, 500, 0}));  // left for the glide
}

TEST_F(ThumbstickFixture, GetDirectionStepsBySmoothing) {
  stick->smoothing = 0.5f;
  stick->OnPointerDown(Event(PointerEventType::Down, 0, 400, 500));
  // Reading has a side effect: each call moves the result by at most smoothing, here 0 to 0.5 to
  // 1, and then stops at the target without overshooting. Reading twice in a frame would double
  // the speed.
  EXPECT_NEAR(stick->GetDirection().x, 0.5f, 1e-6);
  EXPECT_NEAR(stick->GetDirection().x, 1.f, 1e-6);
  EXPECT_EQ(stick->GetDirection().x, 1.f);
  stick->smoothing = -1;  // bad content: stays put rather than running away
  stick->OnPointerUp(Event(PointerEventType::Up, 0, 400, 500));
  EXPECT_EQ(stick->GetDirection().x, 1.f);
}

TEST_F(ThumbstickFixture, ThumbGlidesBackAndSnapsWithinATenth) {
  stick->OnPointerDown(Event(PointerEventType::Down, 0, 400, 500));
  world.Frame(1.0 / 60);
  EXPECT_EQ(thumb->transform().position().x, 400);  // held: no glide
  stick->OnPointerUp(Event(PointerEventType::Up, 0, 400, 500));

  float x = 400;
  int frames = 0;
  // The cap turns a glide that never ends into a failed check instead of a hang.
  while (stick->thumbImageMoving && frames < 1000) {
    world.Frame(1.0 / 60);
    ++frames;
    // Each frame covers 5 / 60, a twelfth, of what is left: 400, 391.67, 384.03 and so on. That
    // alone would never quite arrive, hence the snap under 0.1, reached after about 80 frames.
    float expected = x + (300 - x) * (1.f / 60 * 5);
    if (std::fabs(expected - 300) < 0.1f) expected = 300;
    x = expected;
    ASSERT_NEAR(thumb->transform().position().x, x, 1e-3) << frames;
  }
  EXPECT_FALSE(stick->thumbImageMoving);
  EXPECT_EQ(thumb->transform().position(), (bv::Vector3{300, 500, 0}));
  EXPECT_GT(frames, 30);
}

TEST(Thumbstick, ARectangleWithoutExtentReadsZero) {
  bv::Log log;
  bv::World world(log);
  world.BeginBatch();
  auto* stick = world.CreateObject("stick")->AddComponent<bv::Thumbstick>();
  stick->size = {0, 0};
  world.CommitBatch();
  // The half extents are zero, so dividing by them would give infinities or NaN; the stick has to
  // report zero instead.
  stick->OnPointerDown({PointerEventType::Down, 0, {10, -10}});
  EXPECT_EQ(stick->direction, (Vector2{0, 0}));
  EXPECT_EQ(stick->GetDirection(), (Vector2{0, 0}));
}

}  // namespace
