/*
 * Exercises an endless walk between a start and an offset point, with a rest at each end and a
 * mirrored x scale on the way. The tests follow position and scale through one cycle, then
 * interrupt it in each phase and check that it picks up again. Enabling turns the target from an
 * offset into a position and disabling turns it back, so the two must stay paired.
 */
#include "game/motion/TweenPathMoveDefault.h"
#include "tests/game/motion/MotionFixture.h"

namespace bv::test {
namespace {

class TweenPathMoveDefaultTest : public MotionFixture {
 protected:
  // From x 1 with offset 2 the far end is x 3. Times since enabling: delay to 0.2 s, out to 0.7,
  // rest to 1.0, back to 1.5, rest to 1.8.
  TweenPathMoveDefault* Make() {
    mover = world.CreateObject("walker");
    mover->transform().setLocalPosition({1, 0, 0});
    world.BeginBatch();
    auto* path = mover->AddComponent<TweenPathMoveDefault>();
    path->targetPos = {2, 0, 0};
    path->initialDelay = 0.2f;
    path->moveTime = 0.5f;
    path->stayTime = 0.3f;
    path->easeType = Ease::Linear;
    world.CommitBatch();
    return path;
  }
  float X() const { return mover->transform().localPosition().x; }
  float ScaleX() const { return mover->transform().localScale().x; }

  SceneObject* mover = nullptr;
};

TEST_F(TweenPathMoveDefaultTest, MirrorsOncePerLegSoAFullCycleEndsAsItStarted) {
  TweenPathMoveDefault* path = Make();
  EXPECT_TRUE(path->isPlaying);
  ExpectNear(path->initialTargetPos, {2, 0, 0});
  ExpectNear(path->targetPos, {3, 0, 0});
  Seconds(0.2 + 0.5 + 0.1);  // resting at the far end
  EXPECT_FLOAT_EQ(X(), 3);
  EXPECT_FLOAT_EQ(ScaleX(), -1);
  Seconds(0.3 + 0.5 + 0.1);  // resting back at the start
  EXPECT_FLOAT_EQ(X(), 1);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(TweenPathMoveDefaultTest, DisablingPausesWhereverItIsAndEnablingResumes) {
  struct Case {
    const char* name;
    double disableAt;  // seconds after the first enabling
  } cases[] = {
      {"in the initial delay", 0.1},
      {"mid out-leg", 0.45},
      {"resting at the far end", 0.85},
      {"mid back-leg", 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenPathMoveDefault* path = Make();
    Seconds(c.disableAt);
    const float x = X(), sx = ScaleX();
    path->setEnabled(false);
    ExpectNear(path->targetPos, {2, 0, 0});  // the bare offset while disabled
    Seconds(2);
    EXPECT_FLOAT_EQ(X(), x);
    EXPECT_FLOAT_EQ(ScaleX(), sx);
    path->setEnabled(true);
    // The offset is applied afresh to the original start, not to the place of the pause; from
    // mid-leg at x 2 that would give 4.
    ExpectNear(path->targetPos, {3, 0, 0});
    // Whatever it was doing, within one cycle and a delay it has been at both ends again.
    bool far = false, near = false;
    for (int i = 0; i < 200; ++i) {
      Frames(1);
      far |= std::abs(X() - 3) < 1e-4f;
      // The near end counts only after the far end has been seen, so a walker paused at or near
      // its start cannot pass without a full trip.
      near |= far && std::abs(X() - 1) < 1e-4f;
      EXPECT_GE(X(), 1 - 1e-4f);
      EXPECT_LE(X(), 3 + 1e-4f);
    }
    EXPECT_TRUE(far);
    EXPECT_TRUE(near);
    world.DestroyImmediate(mover);
  }
}

TEST_F(TweenPathMoveDefaultTest, DeactivatingTheObjectPausesItToo) {
  Make();
  Seconds(0.45);
  const float x = X();
  mover->SetActive(false);
  Seconds(1);
  EXPECT_FLOAT_EQ(X(), x);
  mover->SetActive(true);
  // Half the out leg, 0.25 s, is left. Arriving within 0.3 s shows that the 0.2 s initial delay is
  // not served again.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(X(), 3);
  EXPECT_FLOAT_EQ(ScaleX(), -1);
}

}  // namespace
}  // namespace bv::test
