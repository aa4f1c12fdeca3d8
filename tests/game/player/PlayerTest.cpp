// The simple keyboard controller and the platform carry.
#include "game/player/Player.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

// The controller lives on its own object and drives target through _Player, so the tests read
// motion from target or body and state flags from player.
class PlayerTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Ground(-20, 20, -2, 0);
    target = world().CreateObject("target");
    target->transform().setPosition({0, 0.5f, 0});
    body = target->AddComponent<Rigidbody2D>();
    target->AddComponent<BoxCollider2D>();
    feet = world().CreateObject("feet", target);
    // The target's centre at 0.5 less 0.5 puts the feet at y = 0, the top of the ground, where the
    // ground check has to look.
    feet->transform().setLocalPosition({0, -0.5f, 0});
    player = world().CreateObject("controller")->AddComponent<Player>();
    player->_Player = target;
    player->GroundCheck = feet;
    player->whatIsGround = world().layers().GetMask({"Ground"});
    player->maxSpeed = 5;
    player->jumpForce = 10;
    // Lets the body settle first, so that grounded already holds when a test sends its first key.
    Frames(20);
  }
  SceneObject* target = nullptr;
  SceneObject* feet = nullptr;
  Rigidbody2D* body = nullptr;
  Player* player = nullptr;
};

TEST_F(PlayerTest, SpaceInTheAirRightAfterAGroundJumpGivesTheAirJump) {
  ASSERT_TRUE(player->grounded);
  Press(Key::Space);
  Frames(1);
  Release(Key::Space);
  Frames(6);
  EXPECT_FALSE(player->grounded);
  // True here means the air jump is still to be had; the second press uses it up and clears the
  // flag.
  EXPECT_TRUE(player->isDoubleJump);
  Press(Key::Space);
  Frames(1);
  Release(Key::Space);
  EXPECT_FALSE(player->isDoubleJump);
  EXPECT_NEAR(body->velocity().y, 35, 1e-3f);  // stopped, then 35 up, before any step
  EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
  Frames(4);
  Press(Key::Space);  // a third press in the air does nothing
  Frames(1);
  // Gravity has been slowing the rise since the second press. Another air jump would have put the
  // speed back to 35, so a lower value shows that the press was ignored.
  EXPECT_LT(body->velocity().y, 35);
}

TEST_F(PlayerTest, MoveTranslatesAndTurnsUnlessMovementIsOff) {
  Press(Key::Left);
  Seconds(0.5);
  // 5 units a second for 0.5 s is 2.5 units to the left; the tolerance leaves room for a frame or
  // two of 5 / 60 = 0.083.
  EXPECT_NEAR(target->transform().position().x, -2.5f, 0.15f);
  EXPECT_FALSE(player->FacingRight);
  EXPECT_NEAR(target->transform().eulerAngles().y, 180, 1e-3f);
  Release(Key::Left);
  // Despite its name, true switches walking off, while jumping goes on working.
  player->isMove = true;
  const float x = target->transform().position().x;
  Press(Key::Right);
  Press(Key::Space);
  Frames(10);
  EXPECT_FLOAT_EQ(target->transform().position().x, x);
  EXPECT_TRUE(player->isDoubleJump);  // it still jumped
}

TEST_F(PlayerTest, PlatformCarriesATaggedObjectAndLetsGoWhenContactEnds) {
  SceneObject* holder = world().CreateObject("holder");
  target->setTag("Player");
  target->SetParent(holder, true);
  SceneObject* platform = Ground(-1, 1, 0, 0.2f);  // appears under the target
  auto* carry = platform->AddComponent<PlayerCheckTrigger>();
  Frames(20);
  EXPECT_TRUE(carry->isPlayer);
  EXPECT_EQ(target->parent(), platform);
  body->setPosition({0, 5});  // lifted off
  Frames(20);
  EXPECT_FALSE(carry->isPlayer);
  EXPECT_EQ(target->parent(), nullptr);  // detached, not handed back to its old parent
}

}  // namespace
}  // namespace bv
