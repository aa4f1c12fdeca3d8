/*
 * Checks that UpdateRotate turns its object by rotationSpeed degrees per frame, whatever the
 * frame's length, and about the object's own axes. The rotation tests switch the component on
 * through StartRotating or isRotating, run world frames and read the transform back. The last test
 * needs no world and checks Extensions::SqrDisplacement from a table.
 */
#include "game/motion/Extensions.h"
#include "game/motion/UpdateRotate.h"
#include "tests/game/motion/MotionFixture.h"

namespace bv::test {
namespace {

using UpdateRotateTest = MotionFixture;

TEST_F(UpdateRotateTest, TurnsAFixedStepPerFrameSoTwiceTheFrameRateTurnsTwiceAsFast) {
  SceneObject* slow = world.CreateObject("slow");
  SceneObject* fast = world.CreateObject("fast");
  for (SceneObject* o : {slow, fast}) {
    auto* r = o->AddComponent<UpdateRotate>();
    r->rotationSpeed = {0, 0, 1};
    r->StartRotating();
  }
  // Disabling one component at a time gives each object its own half second: 30 frames of 1 degree
  // for slow, then 60 for fast.
  fast->GetComponent<UpdateRotate>()->setEnabled(false);
  for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);  // 0.5 s at 60 frames a second
  const float slowTurn = slow->transform().eulerAngles().z;
  slow->GetComponent<UpdateRotate>()->setEnabled(false);
  fast->GetComponent<UpdateRotate>()->setEnabled(true);
  for (int i = 0; i < 60; ++i) world.Frame(1.0 / 120);  // 0.5 s at 120
  EXPECT_NEAR(slowTurn, 30, 1e-2f);
  EXPECT_NEAR(fast->transform().eulerAngles().z, 60, 1e-2f);

  fast->GetComponent<UpdateRotate>()->StopRotating();
  Frames(10);
  EXPECT_NEAR(fast->transform().eulerAngles().z, 60, 1e-2f);
}

TEST_F(UpdateRotateTest, TurnsAboutItsOwnAxes) {
  SceneObject* o = world.CreateObject("flipped");
  o->transform().setLocalEulerAngles({0, 180, 0});  // mirrored: its own z points the other way
  auto* r = o->AddComponent<UpdateRotate>();
  r->rotationSpeed = {0, 0, 10};
  r->isRotating = true;
  Frames(1);
  // Multiplying the step on the right turns about the local z. The other order would turn about
  // the world's z, which here is 10 degrees the opposite way.
  Quaternion expected = Quaternion::FromEuler({0, 180, 0}) * Quaternion::FromEuler({0, 0, 10});
  EXPECT_TRUE(o->transform().localRotation().ApproximatelyEquals(expected, 1e-4f));
}

TEST(Extensions, SqrDisplacementIsTheSquaredDistanceAndIgnoresTheExtendedVector) {
  struct Case {
    Vector3 v, a, b;
    float expected;
  } cases[] = {
      {{}, {0, 0, 0}, {0, 0, 0}, 0},
      {{9, 9, 9}, {1, 2, 3}, {4, 6, 3}, 25},
      {{-1, 0, 0}, {0, 0, -2}, {0, 0, 2}, 16},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Extensions::SqrDisplacement(c.v, c.a, c.b), c.expected);
}

}  // namespace
}  // namespace bv::test
