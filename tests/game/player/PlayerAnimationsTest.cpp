// The animation driver on the shipped player: what it copies each frame, what death, revive and
// victory fire, how it fails without its collaborators, and a ledge climb that only the climb-up
// animation's end hands back to the player.
#include <set>
#include <string>

#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

class PlayerAnimationsTest : public test::RuntimeFixture {
 protected:
  void Place(float x, float y) {
    SceneObject* root = Spawn("prefabs/Player.json", {x, y, 0});
    ASSERT_NE(root, nullptr);
    movement = root->GetComponent<PlayerMovement>();
    input = root->GetComponent<PlayerInput>();
    anim = root->Find("Visual")->GetComponent<Animator>();
    driver = root->Find("Visual")->GetComponent<PlayerAnimations>();
    Frames(10);
  }
  void Flat() {
    Ground(-20, 20, -2, 0);
    Place(0, 0.02f);
  }
  std::string State() const {
    for (const AnimatorController::State& s : anim->runtimeController()->states())
      if (s.nameHash == anim->GetCurrentAnimatorStateInfo().nameHash) return s.name;
    return "?";
  }
  PlayerMovement* movement = nullptr;
  PlayerInput* input = nullptr;
  Animator* anim = nullptr;
  PlayerAnimations* driver = nullptr;
};

TEST_F(PlayerAnimationsTest, SpeedAndZeroSpeedFollowTheHorizontalIntentAndPickIdleOrRun) {
  Flat();
  struct Case {
    float horizontal;
    bool zeroSpeed;
    const char* state;
  };
  for (Case c : {Case{0.5f, false, "Run"}, Case{0.49f, true, "Idle"}, Case{-1, false, "Run"}, Case{0, true, "Idle"}}) {
    SCOPED_TRACE(c.horizontal);
    input->horizontal = c.horizontal;
    Frames(12);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), std::abs(c.horizontal));
    EXPECT_EQ(anim->GetBool("zeroSpeed"), c.zeroSpeed);
    EXPECT_TRUE(anim->GetBool("isOnGround"));
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(PlayerAnimationsTest, DeathFreezesTheCopiedValuesUntilReviveFiresIdle) {
  Flat();
  input->horizontal = 1;
  Frames(12);
  ASSERT_EQ(State(), "Run");
  movement->Dead();
  Frames(1);
  EXPECT_EQ(State(), "Death");  // the trigger was fired and used
  EXPECT_TRUE(anim->GetBool("stopUpdate"));
  // The body drops through the floor without its collider; the parameters hold the last run.
  Frames(40);
  EXPECT_LT(movement->GetComponent<Rigidbody2D>()->velocity().y, -5);
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 1);
  EXPECT_FALSE(anim->GetBool("zeroSpeed"));
  EXPECT_TRUE(anim->GetBool("isOnGround"));
  EXPECT_NEAR(anim->GetFloat("verticalVelocity"), 0, 0.5f);
  EXPECT_EQ(State(), "Death");

  movement->transform().setPosition({0, 0.02f, 0});
  movement->Revive();
  EXPECT_TRUE(anim->GetBool("SetIdle"));
  EXPECT_FALSE(anim->GetBool("stopUpdate"));
  Frames(1);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);  // copying again (Dead cleared the intent)
  EXPECT_TRUE(anim->GetBool("zeroSpeed"));
}

TEST_F(PlayerAnimationsTest, VictoryHoldsForFourTenthsOfScaledTimeAndTheCheerStays) {
  Flat();
  world().time().setTimeScale(0.5f);
  driver->SetVictory();
  Frames(46);  // 0.38 s of game time
  EXPECT_TRUE(anim->GetBool("victory"));
  EXPECT_EQ(State(), "Victory");
  Frames(6);  // 0.43 s
  EXPECT_FALSE(anim->GetBool("victory"));
  Frames(30);
  EXPECT_EQ(State(), "Victory");
}

TEST_F(PlayerAnimationsTest, AMissingCollaboratorIsReportedAndTheDriverRemovesItself) {
  LogCapture capture(log);
  // Alone, without the character's root; then on a root but without an animator of its own.
  SceneObject* alone = world().CreateObject("Visual");
  alone->AddComponent<Animator>();
  alone->AddComponent<PlayerAnimations>();
  Ground(-20, 20, -2, 0);
  Place(0, 0.02f);
  SceneObject* bare = world().CreateObject("Bare");
  bare->SetParent(&movement->object(), false);
  bare->AddComponent<PlayerAnimations>();
  Frames(2);
  EXPECT_EQ(capture.Count("A needed component is missing from the player"), 2);
  EXPECT_EQ(alone->GetComponent<PlayerAnimations>(), nullptr);
  EXPECT_EQ(bare->GetComponent<PlayerAnimations>(), nullptr);
  EXPECT_EQ(driver->object().GetComponent<PlayerAnimations>(), driver);  // the real one stays
}

TEST_F(PlayerAnimationsTest, ALedgeGrabHandsControlBackOnlyWhenTheClimbUpAnimationEnds) {
  Ground(-20, 20, -2, 0);
  Ground(2, 3, 0, 3);  // wall top at y = 3, face at x = 2
  Place(1.4f, 4.0f);   // above and just in front of it, falling
  for (int i = 0; i < 120 && !movement->isHanging; ++i) Frames(1);
  ASSERT_TRUE(movement->isHanging);
  const float grabbed = world().time().time();
  std::set<std::string> seen;
  float released = -1;
  for (int i = 0; i < 120 && released < 0; ++i) {
    Frames(1);
    seen.insert(State());
    if (!movement->isHanging)
      released = world().time().time() - grabbed;
    else
      EXPECT_TRUE(movement->stopUpdates);
  }
  EXPECT_TRUE(seen.count("Hang") && seen.count("ClimbUp"));
  // The 0.3 s hang, then the 0.7 s climb-up ends with ResetUpdates.
  EXPECT_NEAR(released, 1.0f, 0.05f);
  EXPECT_FALSE(movement->stopUpdates);
  EXPECT_FALSE(movement->isHangingToClimbUp);
  EXPECT_FALSE(anim->GetBool("stopUpdate"));
  Frames(60);
  const Vector3 p = movement->transform().position();
  EXPECT_TRUE(movement->isOnGround);
  EXPECT_NEAR(p.y, 3, 0.05f);
  EXPECT_GT(p.x, 2);
  EXPECT_LT(p.x, 3);
  EXPECT_EQ(State(), "Idle");
}

}  // namespace
}  // namespace bv
