#pragma once
// A bare world with a Tweener, plus two stand-ins: a counter whose "Hit" operation a completion
// event can call, and a fadeable component in the role of an interface image.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweener.h"

namespace bv::test {

class MotionTestCounter : public Component {
  BV_COMPONENT(MotionTestCounter)
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

class MotionTestImage : public Component, public Fadeable {
  BV_COMPONENT(MotionTestImage)
 public:
  float a = 1;
  float alpha() const override { return a; }
  void setAlpha(float v) override { a = v; }
};

class MotionFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  MotionFixture() : world(log) { world.AddSystem(&tweener); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  // A completion event that counts its calls on a counter object of its own.
  OperationList CountingEvent(MotionTestCounter*& counter) {
    counter = world.CreateObject("counter")->AddComponent<MotionTestCounter>();
    OperationCall call;
    call.target = counter;
    call.operation = MotionTestCounter::StaticType().FindOperation("Hit");
    return {call};
  }

  Log log;
  Tweener tweener;  // outlives the world, which calls it while it shuts down
  World world;
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace bv::test
