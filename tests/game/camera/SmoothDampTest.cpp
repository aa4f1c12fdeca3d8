#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/SmoothDamp.h"

namespace bv {
namespace {

struct Approach {
  Vector3 from, to;
  float smoothTime, dt;
};

// Each step must end between the previous point and the target on every axis that moves, and the
// whole run must settle on the target well within a few smoothing times.
TEST(SmoothDampTest, ApproachesWithoutOvershootAndSettles) {
  const Approach cases[] = {
      {{0, 0, 0}, {10, -4, 0}, 0.4f, 1.f / 60}, {{-3, 2, -10}, {5, 2, -10}, 0.1f, 1.f / 30},
      {{100, 0, 0}, {0, 0, 0}, 0.4f, 0.25f},   // long frames
      {{1, 1, 1}, {2, 2, 2}, 0.f, 1.f / 60},   // smoothing time floored, not divided by
      {{0, 0, 0}, {1, 0, 0}, 0.05f, 1.f / 3},  // step overshoots: lands on the target
  };
  for (const Approach& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x << " smooth " << c.smoothTime << " dt " << c.dt);
    Vector3 p = c.from, v{};
    for (int i = 0; i < 600; ++i) {
      Vector3 next = SmoothDamp(p, c.to, v, c.smoothTime, INFINITY, c.dt);
      for (float Vector3::*axis : {&Vector3::x, &Vector3::y, &Vector3::z}) {
        const float lo = std::fmin(p.*axis, c.to.*axis), hi = std::fmax(p.*axis, c.to.*axis);
        ASSERT_GE(next.*axis, lo - 1e-5f) << "step " << i;
        ASSERT_LE(next.*axis, hi + 1e-5f) << "step " << i;
      }
      p = next;
    }
    EXPECT_NEAR((p - c.to).Length(), 0.f, 1e-4f);
  }
}

TEST(SmoothDampTest, RestingOnTargetOrZeroStepChangesNothing) {
  Vector3 v{};
  const Vector3 at{3.25f, -1.5f, -10};
  EXPECT_EQ(SmoothDamp(at, at, v, 0.4f, INFINITY, 1.f / 60), at);
  EXPECT_EQ(v, Vector3{});

  v = {2, 0, 0};
  const Vector3 from{1, 0, 0};
  EXPECT_EQ(SmoothDamp(from, {5, 0, 0}, v, 0.4f, INFINITY, 0), from);
  EXPECT_EQ(v, (Vector3{2, 0, 0}));
}

TEST(SmoothDampTest, MaxSpeedCapsTheApproach) {
  Vector3 p{}, v{};
  for (int i = 0; i < 60; ++i) {
    Vector3 next = SmoothDamp(p, {100, 0, 0}, v, 0.4f, 2.f, 1.f / 60);
    EXPECT_LE((next - p).Length(), 2.f / 60 + 1e-4f);
    p = next;
  }
  EXPECT_GT(p.x, 1.f);  // still moving at about the capped speed
}

}  // namespace
}  // namespace bv
