// The character's movement core, played on the real player prefab in small levels built in code.
#include <algorithm>

#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class PlayerMovementTest : public test::RuntimeFixture {
 protected:
  // Flat ground from x = -20 to 20 with its top at y = 0, and the player standing at x.
  void Flat(float x = 0) {
    Ground(-20, 20, -2, 0);
    Place(x, 0.02f);
  }
  void Place(float x, float y) {
    player = Spawn("prefabs/Player.json", {x, y, 0})->GetComponent<PlayerMovement>();
    ASSERT_NE(player, nullptr);
    input = player->GetComponent<PlayerInput>();
    body = player->GetComponent<Rigidbody2D>();
    Frames(10);  // start and settle on the ground
  }
  Vector3 Pos() const { return player->transform().position(); }
  // Runs frames while tracking the highest and lowest point and the lowest vertical speed.
  void Track(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      maxY = std::max(maxY, Pos().y);
      minVy = std::min(minVy, body->velocity().y);
      // A take-off counts once the character is clearly up.
      if (Pos().y > 0.5f && !airborne) ++takeoffs;
      airborne = Pos().y > 0.5f;
    }
  }
  PlayerMovement* player = nullptr;
  PlayerInput* input = nullptr;
  Rigidbody2D* body = nullptr;
  float maxY = -1e9f, minVy = 1e9f;
  int takeoffs = 0;
  bool airborne = false;
};

TEST_F(PlayerMovementTest, RunSpeedFacingAndZoomFollowTheHorizontalIntent) {
  Flat();
  struct Case {
    float horizontal, speed;
    int direction;
    bool zoomIn;
  };
  for (Case c : {Case{0.5f, 4, 1, false}, Case{1, 8, 1, true}, Case{0, 0, 1, false}, Case{-1, -8, -1, true}}) {
    input->horizontal = c.horizontal;
    Frames(6);
    EXPECT_NEAR(body->velocity().x, c.speed, 1e-3f) << c.horizontal;
    EXPECT_EQ(player->direction, c.direction) << c.horizontal;
    EXPECT_EQ(player->zoomIn, c.zoomIn) << c.horizontal;
  }
  // Facing left mirrors the whole character, marker points included.
  EXPECT_LT(player->transform().localScale().x, 0);
  EXPECT_LT(player->hangToClimbPos->transform().position().x, Pos().x);
}

TEST_F(PlayerMovementTest, HoldingRightForOneSecondFromRestRunsEightUnits) {
  Flat();
  const float x0 = Pos().x;
  Press(Key::Right);
  Seconds(1);
  Release(Key::Right);
  Frames(1);
  EXPECT_NEAR(Pos().x - x0, 8, 0.5f);
  EXPECT_TRUE(player->isOnGround);
}

TEST_F(PlayerMovementTest, HeldJumpRisesHigherThanATapAndLandsAgain) {
  Flat();
  input->OnJumpDown();
  Track(20);
  input->OnJumpUp();
  Track(80);
  const float held = maxY;
  EXPECT_GE(held, 3.0f);
  EXPECT_LE(held, 4.0f);
  EXPECT_TRUE(player->isOnGround);

  maxY = -1e9f;
  input->OnJumpDown();
  Frames(2);  // a quick tap: released before the hold window ends
  input->OnJumpUp();
  Track(80);
  EXPECT_LT(maxY, held - 1.5f);
  EXPECT_GT(maxY, 0.3f);
}

TEST_F(PlayerMovementTest, HeldJumpGetsOneHoldImpulsePerStepOfTheWindow) {
  Flat();
  body->gravityScale = 0;  // only the impulses move it
  input->OnJumpDown();
  Frames(30);
  const float v = body->velocity().y;
  const float holds = (v - player->jumpForce) / player->jumpHoldForce;
  EXPECT_NEAR(holds, player->jumpHoldDuration / world().time().fixedDeltaTime(), 0.01f);
}

// The game clock is a float: a window end computed as now + duration falls a hair either side of a
// step's time, and a window that closed one step late gave some held jumps a sixth impulse and
// almost a unit more height. A held jump repeats at each landing, so each starts at another time.
TEST_F(PlayerMovementTest, EveryHeldJumpRisesAsHighWhateverTheClockWhenItStarts) {
  Flat();
  input->OnJumpDown();
  float lowest = 1e9f, highest = -1e9f;
  int jumps = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Track(1);
    if (!airborne && maxY > 0.5f) {  // landed: the jump's apex is known
      lowest = std::min(lowest, maxY);
      highest = std::max(highest, maxY);
      ++jumps;
      maxY = -1e9f;
    }
  }
  EXPECT_GE(jumps, 20);
  EXPECT_NEAR(highest, lowest, 0.02f) << jumps << " jumps";
}

TEST_F(PlayerMovementTest, APressDuringTheHoldWindowStartsNothingAndAHeldJumpRepeatsOnLanding) {
  Flat();
  input->OnJumpDown();
  Track(40);
  const float single = maxY;
  Track(200);  // still held: it jumps again at each landing
  EXPECT_GE(takeoffs, 3);
  input->OnJumpUp();
  Track(120);

  maxY = -1e9f;
  input->OnJumpDown();
  Frames(4);
  EXPECT_TRUE(player->isJumping);
  input->OnJumpDown();  // pressed again inside the window: no second jump
  Track(36);
  EXPECT_NEAR(maxY, single, 0.05f);  // a second jump would add metres
}

TEST_F(PlayerMovementTest, AHeldJumpThatRisesOverAStepsCornerJumpsAgainFromTheStepNotHigher) {
  Flat();
  input->OnJumpDown();
  Track(40);
  const float single = maxY;  // one held jump from flat ground
  input->OnJumpUp();
  Track(120);

  // Steps of several heights just ahead: running at one with the jump held, the feet cross its
  // corner while still rising, land on the foot rays, and the held control starts the next jump
  // there. That jump must not stack on the rise.
  SceneObject* step = nullptr;
  for (float height : {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}) {
    for (float ahead : {1.0f, 2.0f, 3.0f}) {
      if (step) world().Destroy(step);
      player->transform().setPosition({0, 0.02f, 0});
      body->setVelocity({0, 0});
      input->horizontal = 0;
      Frames(30);
      step = Ground(ahead, 20, 0, height);
      Frames(1);
      maxY = -1e9f;
      input->horizontal = 1;
      input->OnJumpDown();
      Track(45);
      input->OnJumpUp();
      input->horizontal = 0;
      Frames(60);
      // The foot rays find ground a little above the step, so the new jump may start up to half a unit over it.
      EXPECT_LE(maxY, height + 0.6f + single) << "step " << height << " high, " << ahead << " ahead";
    }
  }
}

TEST_F(PlayerMovementTest, CoyoteTimeAllowsAJumpJustAfterRunningOffAnEdge) {
  for (float late : {0.f, 0.2f}) {
    SCOPED_TRACE(late);
    Ground(-20, 0, -10, 0);
    Place(-1, 0.02f);
    input->horizontal = 1;
    while (player->isOnGround) Frames(1);
    Seconds(late);
    input->horizontal = 0;
    input->OnJumpDown();
    Frames(3);
    EXPECT_EQ(player->isJumping, late < player->coyoteDuration);
    input->OnJumpUp();
    world().DestroyImmediate(&player->object());
    for (SceneObject* r : std::vector<SceneObject*>(world().roots())) world().DestroyImmediate(r);
    Frames(1);
  }
}

TEST_F(PlayerMovementTest, FallSpeedIsCappedAndADeepFallKillsOnce) {
  Ground(-20, 20, -102, -100);
  Place(0, 0.02f);
  player->maxDropDistance = 1000;  // a long fall, to reach the cap
  Track(300);
  EXPECT_FALSE(player->isDead);
  EXPECT_GE(minVy, player->maxFallSpeed - 1e-3f);
  EXPECT_NEAR(minVy, player->maxFallSpeed, 0.5f);
}

TEST_F(PlayerMovementTest, AFallDeeperThanTheDropDistanceKillsOnceEvenInMidAir) {
  Ground(-20, 20, -102, -100);
  Place(0, 0.02f);
  const float limit = player->lastGroundPosition.y - player->maxDropDistance;
  while (Pos().y > limit) {
    EXPECT_FALSE(player->isDead);
    Frames(1);
  }
  Frames(1);
  EXPECT_TRUE(player->isDead);
  EXPECT_TRUE(player->stopUpdates);
  // Dead schedules its three delayed calls once, not once per frame past the depth.
  EXPECT_EQ(world().scheduler().invokeCount(), 3u);
  Frames(30);
  EXPECT_EQ(world().scheduler().invokeCount(), 3u);
}

TEST_F(PlayerMovementTest, FallingPastAWallTopGrabsTheLedgeAtTheSnapPoint) {
  Ground(-20, 20, -2, 0);
  Ground(2, 3, 0, 3);  // wall top at y = 3, face at x = 2
  Place(1.4f, 4.0f);   // above and just in front of it, falling
  float graspY = 0;
  for (int i = 0; i < 120 && !player->isHanging; ++i) {
    graspY = Pos().y;
    Frames(1);
  }
  ASSERT_TRUE(player->isHanging);
  const Vector3 p = Pos();
  // The point playerHeight above the pivot is level with the ledge top...
  EXPECT_NEAR(p.y + player->playerHeight, 3.0f, 1e-3f);
  // ...and the wall ray's origin stops smallAmount short of the face.
  EXPECT_NEAR(p.x + player->footOffset + PlayerMovement::smallAmount, 2.0f, 1e-3f);
  EXPECT_EQ(body->GetBodyType(), BodyType::Static);
  (void)graspY;
}

TEST_F(PlayerMovementTest, NoGrabWhenTheWallGoesOnAboveOrWhileRising) {
  Ground(-20, 20, -2, 0);
  Ground(2, 3, 0, 8);  // too high: the blocked ray hits
  Place(1.4f, 4.0f);
  Frames(120);
  EXPECT_FALSE(player->isHanging);

  // Rising past a grabbable top: no grab on the way up.
  Ground(6, 7, 0, 3);
  player->transform().setPosition({5.4f, 0.02f, 0});
  Frames(5);
  input->OnJumpDown();
  bool grabbedRising = false;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    if (player->isHanging && body->velocity().y >= 0 && !player->stopUpdates) grabbedRising = true;
  }
  EXPECT_FALSE(grabbedRising);
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

TEST_F(PlayerMovementTest, RunningAndJumpingStepsAllocateNothing) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  Flat(-15);
  player->drawDebugRaycasts = true;  // the debug lines too
  input->horizontal = 1;
  input->OnJumpDown();
  Frames(120);  // warm up: contacts, buffers, debug line storage
  test::AllocationCounter counter;
  for (int i = 0; i < 300; ++i) {
    input->horizontal = (i / 60) % 2 ? -1.f : 1.f;
    Frames(1);
  }
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

TEST_F(PlayerMovementTest, LeaningOnAWallInTheAirIsNotGround) {
  Ground(-20, 20, -2, 0);
  Ground(2, 3, 0, 8);
  Place(1, 0.02f);
  input->horizontal = 1;
  Frames(30);  // pressed against the wall
  input->OnJumpDown();
  Frames(6);
  input->OnJumpUp();
  int groundedInAir = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    groundedInAir += player->isOnGround && Pos().y > 0.5f;
  }
  EXPECT_EQ(groundedInAir, 0);
}

}  // namespace
}  // namespace bv
