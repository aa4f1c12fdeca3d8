// Death, revive, victory, pushes and the magnet, on the real player prefab.
#include <gtest/gtest.h>

#include "game/camera/CameraController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class LifeCycleTest : public test::RuntimeFixture {
 protected:
  // The revive panel starts inactive so that its turning active marks the offer. Ten frames let
  // the player settle on the ground, whose top is at y = 0, before a test begins, and the camera
  // follows from then on so that a death has something to stop.
  void SetUp() override {
    RuntimeFixture::SetUp();
    Ground(-30, 30, -2, 0);
    player = Spawn("prefabs/Player.json", {0, 0.02f, 0})->GetComponent<PlayerMovement>();
    body = player->GetComponent<Rigidbody2D>();
    SceneObject* flow = world().CreateObject("flow");
    game = flow->AddComponent<GameManager>();
    camera = world().CreateObject("camera")->AddComponent<CameraController>();
    game->cameraController = camera;
    game->playerMovement = player;
    ui = flow->AddComponent<UIManager>();
    revivePanel = world().CreateObject("revive");
    revivePanel->SetActive(false);
    ui->revivePanel = revivePanel;
    game->uiManager = ui;
    level = flow->AddComponent<LevelManager>();
    game->levelManager = level;
    Frames(10);
    camera->isFollow = true;
  }
  Vector3 Pos() const { return player->transform().position(); }
  PlayerMovement* player = nullptr;
  Rigidbody2D* body = nullptr;
  GameManager* game = nullptr;
  CameraController* camera = nullptr;
  UIManager* ui = nullptr;
  LevelManager* level = nullptr;
  SceneObject* revivePanel = nullptr;
};

TEST_F(LifeCycleTest, DeathStopsTheCameraAfterOneSecondAndOffersTheReviveAfterTwoWaitingWhilePaused) {
  player->Dead();
  EXPECT_TRUE(player->isDead && player->stopUpdates);
  EXPECT_FALSE(player->bodyCollider->enabled());
  EXPECT_TRUE(player->animations->stopAnimatorUpdates);
  const float z = player->transform().eulerAngles().z;
  Seconds(0.6);
  const float spin = player->transform().eulerAngles().z;
  // Angles above 180 are read as their negative equals, 300 becoming -60, so that one range covers
  // a spin to either side.
  const float degrees = spin > 180 ? spin - 360 : spin;
  EXPECT_GE(degrees, -70);
  EXPECT_LE(degrees, 70);
  EXPECT_NEAR(degrees, std::round(degrees), 1e-3f);  // a whole number of degrees
  (void)z;
  // 0.6 + 0.35 puts the clock at 0.95 s, just short of the camera's 1 s; the next 0.1 s passes it.
  Seconds(0.35);
  EXPECT_TRUE(camera->isFollow);
  Seconds(0.1);
  EXPECT_FALSE(camera->isFollow);  // 1 s
  world().time().setTimeScale(0);  // paused: the sequence waits
  Seconds(3);
  EXPECT_FALSE(revivePanel->activeSelf());
  world().time().setTimeScale(1);
  // The clock stood at about 1.05 s through the pause, so this reaches 1.95 s, still short of the
  // 2 s mark.
  Seconds(0.9);
  EXPECT_FALSE(revivePanel->activeSelf());
  EXPECT_NE(body->GetBodyType(), BodyType::Static);
  Seconds(0.15);  // 2 s: frozen and offered the revive in the same moment
  EXPECT_TRUE(revivePanel->activeSelf());
  EXPECT_EQ(body->GetBodyType(), BodyType::Static);
}

TEST_F(LifeCycleTest, ReviveRestsAtTheCheckpointWithItsColliderBackAndTheOldGroundHeight) {
  const Vector3 lastGround = player->lastGroundPosition;
  player->Dead();
  Seconds(2.1);
  // The checkpoint must be set before ReviveCalled, which puts the player there. After 2.1 s the
  // body is already Static, so the revive has to make it Dynamic again.
  level->SetLastCheckpoint({5, 0.02f, 0});
  game->ReviveCalled();
  EXPECT_FALSE(player->isDead || player->stopUpdates);
  EXPECT_TRUE(player->bodyCollider->enabled());
  EXPECT_EQ(body->GetBodyType(), BodyType::Dynamic);
  EXPECT_TRUE(camera->isFollow);
  EXPECT_NEAR(Pos().x, 5, 1e-3f);
  EXPECT_NEAR(body->velocity().y, 0, 1e-3f);
  // A fall kills once the character is maxDropDistance below lastGroundPosition, so this height
  // still sets the limit after the revive.
  EXPECT_NEAR(player->lastGroundPosition.y, lastGround.y, 1e-4f);  // not changed by the revive
  Seconds(1);
  EXPECT_FALSE(player->isDead);
}

TEST_F(LifeCycleTest, VictoryStopsTheCharacterAndTakesOverAfterPointEightSeconds) {
  PlayerInput* input = player->GetComponent<PlayerInput>();
  input->OnRightPressed();
  Frames(10);
  player->WinState();
  EXPECT_EQ(input->horizontal, 0);
  Frames(1);
  EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
  // With the frame above this comes to about 0.77 s, short of 0.8 s. The next 0.1 s passes it and
  // stays within the 0.4 s for which the victory parameter holds.
  Seconds(0.75);
  EXPECT_FALSE(player->stopUpdates);
  Seconds(0.1);
  EXPECT_TRUE(player->stopUpdates);
  EXPECT_TRUE(player->animations->anim->GetBool("victory"));
}

TEST_F(LifeCycleTest, LedgeClimbHopsAfterPointThreeAndPushesFiveTimesTheDistanceAfterPointFourMore) {
  Ground(2, 3, 0, 3);
  // Starts above the wall top at y = 3 and 0.6 short of its face at x = 2, because a ledge is
  // grabbed on the way down and not while rising.
  player->transform().setPosition({1.4f, 4, 0});
  for (int i = 0; i < 120 && !player->isHanging; ++i) Frames(1);
  ASSERT_TRUE(player->isHanging);
  Frames(1);  // the routine starts in the next step
  EXPECT_TRUE(player->isHangingToClimbUp && player->stopUpdates);
  Seconds(0.25);
  EXPECT_EQ(body->GetBodyType(), BodyType::Static);
  Seconds(0.1);
  EXPECT_EQ(body->GetBodyType(), BodyType::Dynamic);  // hopped at 0.3 s
  EXPECT_GT(body->velocity().y, 5);
  // The push is an impulse of (marker x - x) * 5: with mass 1 that is the velocity it adds.
  float before = 0;
  for (int i = 0; i < 40 && player->isHangingToClimbUp; ++i) {
    // Sampled before each frame, so after the loop it holds the value from the start of the frame
    // that pushed: 0.6 * 5 = 3.
    before = (player->hangToClimbPos->transform().position().x - Pos().x) * 5;
    Frames(1);
  }
  EXPECT_FALSE(player->isHangingToClimbUp);
  EXPECT_NEAR(body->velocity().x, before, 0.2f);
  EXPECT_NEAR(before, 0.6f * 5, 0.05f);  // the marker sits 0.6 in front
}

TEST_F(LifeCycleTest, ArrowPushIsATenthDuringTheClimbUpAndExternalImpulsesStartFromRest) {
  const float step = world().time().fixedDeltaTime();
  player->isInAir = true;
  // Setting the climb-up flags by hand gives the reduced push without needing a ledge.
  player->isHangingToClimbUp = true;
  player->stopUpdates = true;
  body->gravityScale = 0;
  body->setVelocity({0, 0});
  player->PushBackForce({100, 0, 0});
  Frames(2);
  EXPECT_NEAR(body->velocity().x, 10 * step, 1e-3f);  // a force over one step, a tenth of it
  player->isHangingToClimbUp = false;
  body->setVelocity({0, 0});
  player->PushBackForce({100, 0, 0});
  Frames(2);
  EXPECT_NEAR(body->velocity().x, 100 * step, 1e-3f);

  // A bounce from a fast fall gives the same velocity as one from rest.
  body->setVelocity({3, -20});
  // Adding the impulse to the old velocity would leave {3, -8}. The expected {0, 12} needs both
  // axes cleared first.
  player->ApplyForceExternally({0, 12}, ForceMode::Impulse);
  EXPECT_NEAR(body->velocity().y, 12, 1e-3f);
  EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
}

TEST_F(LifeCycleTest, MagnetStaysOnTenSecondsFromEachPickupAndTheFirstSwitchOffStillComes) {
  SceneObject* magnet = player->magnet.get();
  ASSERT_NE(magnet, nullptr);
  player->StartRoutine(player->SetMagnet(true));
  EXPECT_TRUE(magnet->activeSelf());
  Seconds(4);
  // Each pickup runs its own routine and does not cancel the earlier one, so the first still
  // switches the magnet off at 10 s although the second would last until 14 s.
  player->StartRoutine(player->SetMagnet(true));  // a second pickup
  Seconds(5.9);
  EXPECT_TRUE(magnet->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(magnet->activeSelf());  // 10 s after the first
  // This reaches 14.1 s, past the second routine's own switch-off, which finds the magnet already
  // inactive.
  Seconds(4);
  EXPECT_FALSE(magnet->activeSelf());
}

}  // namespace
}  // namespace bv
