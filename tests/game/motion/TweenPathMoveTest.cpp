#include "game/motion/TweenPathMove.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/motion/MotionFixture.h"

namespace bv::test {
namespace {

class TweenPathMoveTest : public MotionFixture {
 protected:
  // The character only has to be there and be active or not; it does not run.
  SceneObject* Player() {
    SceneObject* p = world.CreateObject("Player");
    p->AddComponent<PlayerMovement>()->setEnabled(false);
    return p;
  }
  TweenPathMove* Make(float stayTime) {
    mover = world.CreateObject("platform");
    mover->transform().setLocalPosition({1, 0, 0});
    world.BeginBatch();
    auto* path = mover->AddComponent<TweenPathMove>();
    path->targetPos = {2, 0, 0};
    path->moveTime = 0.5f;
    path->stayTime = stayTime;
    path->easeType = Ease::Linear;
    world.CommitBatch();
    return path;
  }
  float X() const { return mover->transform().localPosition().x; }

  SceneObject* mover = nullptr;
};

TEST_F(TweenPathMoveTest, ShuttlesBetweenStartAndOffsetRestingAtEachEnd) {
  struct Sample {
    double at;
    float x;
  };
  struct Case {
    float stayTime;
    std::vector<Sample> samples;
  } cases[] = {
      // legs 0..0.5 out, rest to 0.75, 0.75..1.25 back, rest to 1.5, out again
      {0.25f, {{0.25, 2}, {0.62, 3}, {1.0, 2}, {1.38, 1}, {1.75, 2}, {2.12, 3}}},
      // turns back at once at each end: a plain triangle wave
      {0.f, {{0.25, 2}, {0.5, 3}, {0.75, 2}, {1.0, 1}, {1.25, 2}, {1.5, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stayTime);
    SceneObject* player = Player();
    TweenPathMove* path = Make(c.stayTime);
    ExpectNear(path->startPos, {1, 0, 0});
    ExpectNear(path->targetPos, {3, 0, 0});
    double now = 0;
    for (const Sample& s : c.samples) {
      Seconds(s.at - now);
      now = s.at;
      EXPECT_NEAR(X(), s.x, 0.15f) << "at " << s.at;
    }
    world.DestroyImmediate(mover);
    world.DestroyImmediate(player);
  }
}

TEST_F(TweenPathMoveTest, ALegEndingWithoutAnActivePlayerEndsTheShuttle) {
  for (bool absent : {false, true}) {
    SCOPED_TRACE(absent ? "no player" : "player hidden");
    LogCapture lines(log);
    SceneObject* player = absent ? nullptr : Player();
    Make(0.1f);
    Seconds(0.25);
    if (player) player->SetActive(false);
    Seconds(3);
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_EQ(lines.Contains("TweenPathMove on 'platform': no player character; the shuttle stops"), absent);
    if (player) {
      player->SetActive(true);  // too late: nothing is waiting any more
      Seconds(2);
      EXPECT_FLOAT_EQ(X(), 3);
      world.DestroyImmediate(player);
    }
    world.DestroyImmediate(mover);
  }
}

TEST_F(TweenPathMoveTest, EnablingAgainRestartsFromWhereItStandsWithTheSameOffset) {
  Player();
  TweenPathMove* path = Make(0.25f);
  Seconds(0.6);  // resting at the far end
  path->setEnabled(false);
  path->setEnabled(true);
  ExpectNear(path->startPos, {3, 0, 0});
  ExpectNear(path->targetPos, {5, 0, 0});
  Seconds(0.55);
  EXPECT_NEAR(X(), 5, 1e-4f);
  Seconds(0.9);  // rest, then back: only one shuttle runs, to the new start
  EXPECT_NEAR(X(), 3, 1e-4f);
}

TEST_F(TweenPathMoveTest, PauseAndPlayHoldEveryTweenOfTheObject) {
  Player();
  TweenPathMove* path = Make(5);  // a long rest at the far end
  Seconds(0.25);
  path->PauseTween();
  const float held = X();
  EXPECT_NEAR(held, 2, 0.1f);
  Seconds(1);
  EXPECT_FLOAT_EQ(X(), held);
  path->PlayTween();
  Seconds(0.3);
  EXPECT_NEAR(X(), 3, 1e-4f);
}

}  // namespace
}  // namespace bv::test
