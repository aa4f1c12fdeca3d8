/*
 * Drives a move that goes out on enabling, waits there, and comes back when ReturnMove is called.
 * The tests sample the local position before and after each leg and count completion events, which
 * belong to the return and not to the way out. The position held at enabling is the one returned
 * to, so activation order matters. The last test repeats the round trip with settings read from a
 * scene file.
 */
#include "game/motion/TweenMoveAndReturn.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "tests/game/motion/MotionFixture.h"
#include "tests/platform/content/TempContent.h"

namespace bv::test {
namespace {

class TweenMoveAndReturnTest : public MotionFixture {
 protected:
  // Places the object before the component is added, because enabling records the current position
  // as the start. The batch holds enabling back until the settings are in. The out leg then runs
  // from 0.2 to 0.7 s, from y -2 to the absolute target 1.
  TweenMoveAndReturn* Make() {
    toast = world.CreateObject("toast");
    toast->transform().setLocalPosition({0, -2, 0});
    world.BeginBatch();
    auto* move = toast->AddComponent<TweenMoveAndReturn>();
    move->targetPos = {0, 1, 0};
    move->initialDelay = 0.2f;
    move->moveTime = 0.5f;
    move->easeType = Ease::Linear;
    move->CompleteEvent = CountingEvent(counter);
    world.CommitBatch();
    return move;
  }
  Vector3 At() const { return toast->transform().localPosition(); }

  SceneObject* toast = nullptr;
  MotionTestCounter* counter = nullptr;
};

TEST_F(TweenMoveAndReturnTest, GoesOutAndStaysUntilToldToReturn) {
  TweenMoveAndReturn* move = Make();
  Seconds(5);
  ExpectNear(At(), {0, 1, 0});
  EXPECT_EQ(counter->hits, 0);
  move->ReturnMove();
  Seconds(0.6);
  ExpectNear(At(), {0, -2, 0});
  EXPECT_EQ(counter->hits, 1);
}

// At 0.45 s the out leg is 0.25 s into its 0.5 s, so y is about -0.5. The return must replace that
// leg: if both ran on, the object could end at the target.
TEST_F(TweenMoveAndReturnTest, ReturnDuringTheOutLegEndsAtTheStart) {
  TweenMoveAndReturn* move = Make();
  Seconds(0.45);  // half way out
  EXPECT_GT(At().y, -1.f);
  move->ReturnMove();
  Seconds(0.2);
  EXPECT_EQ(counter->hits, 0);
  Seconds(0.4);
  ExpectNear(At(), {0, -2, 0});
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(TweenMoveAndReturnTest, ShownAgainWhileOutTakesTheOutPositionAsItsStart) {
  TweenMoveAndReturn* move = Make();
  Seconds(1);
  toast->SetActive(false);
  toast->SetActive(true);
  // The target is a position, not an offset, so start and target are now both y 1. The return
  // therefore covers no distance, yet still fires its event once.
  ExpectNear(move->startPos, {0, 1, 0});
  Seconds(1);
  move->ReturnMove();
  Seconds(1);
  ExpectNear(At(), {0, 1, 0});
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(TweenMoveAndReturnTest, SettingsAndTheCompletionEventBindFromAScene) {
  TempContent files;
  files.Write("scenes/Toast.json", R"({
    "objects": [
      {"id": "sink", "name": "Sink", "components": [{"type": "MotionTestCounter"}]},
      {"name": "Toast", "position": [0, -3], "components": [{
        "type": "TweenMoveAndReturn",
        "settings": {
          "targetPos": [0, 2], "initialDelay": 0.1, "moveTime": 0.4, "easeType": "Linear",
          "CompleteEvent": [{"target": {"ref": "sink"}, "component": "MotionTestCounter", "operation": "Hit"}]
        }}]}
    ]})");
  ContentLibrary library(files.root());
  ContentSceneLoader scenes(library);
  world.SetSceneLoader(&scenes);
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("Toast", &error)) << error;
  SceneObject* o = world.FindObject("Toast");
  ASSERT_NE(o, nullptr);
  auto* move = o->GetComponent<TweenMoveAndReturn>();
  auto* sink = world.FindObject("Sink")->GetComponent<MotionTestCounter>();
  EXPECT_EQ(move->easeType, Ease::Linear);
  ExpectNear(move->startPos, {0, -3, 0});

  Seconds(0.3);  // 0.2 s into a 0.4 s linear leg from -3 to 2
  EXPECT_NEAR(o->transform().localPosition().y, -0.5f, 0.1f);
  Seconds(0.3);
  // The out leg ended at 0.1 + 0.4 = 0.5 s, so this return begins from rest at 0.6 s.
  move->ReturnMove();
  Seconds(0.5);
  ExpectNear(o->transform().localPosition(), {0, -3, 0});
  EXPECT_EQ(sink->hits, 1);
  // The loader is local to this test while the world belongs to the fixture, so the world must let
  // go of it before it is destroyed.
  world.SetSceneLoader(nullptr);
}

}  // namespace
}  // namespace bv::test
