// The level elements in a small scene with real physics: the player character walks (is moved)
// into their trigger areas, so "once" means what the contacts deliver.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/flow/LevelManager.h"
#include "game/flow/Static.h"
#include "game/level/Checkpoint.h"
#include "game/level/Coin.h"
#include "game/level/CoinMagnet.h"
#include "game/level/DeadZone.h"
#include "game/level/Magnet.h"
#include "game/level/MessageTrigger.h"
#include "game/level/PortalEnd.h"
#include "game/ui/Messenger.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/game/flow/FlowTestScene.h"

namespace bv {
namespace {

// A flow scene with real physics added, in which the elements lie along y = 0 and the character is
// placed on them by MoveTo. Contacts, not direct calls, set the elements off.
struct LevelScene : test::FlowTestScene {
  explicit LevelScene(uint64_t seed = 1) : FlowTestScene({"levels/a.json"}, seed) {
    physics = std::make_unique<PhysicsWorld>(*world);
    world->AddSystem(physics.get());
    Build();
    body->bodyType = BodyType::Dynamic;
    // Without gravity the character stays on the line of the elements, and its velocity changes
    // only through what a test causes.
    body->gravityScale = 0;
    world->BeginBatch();
    player->object().AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    world->CommitBatch();
    body->SetBodyType(BodyType::Dynamic);
    levelRoot = world->CreateObject("Level");
    levelManager = levelRoot->AddComponent<LevelManager>();
    game->levelManager = levelManager;
    Frames(1);
  }
  // The world belongs to the base class, so by default it would be destroyed after this struct's
  // physics member. Resetting both by hand reverses that order.
  ~LevelScene() {
    world.reset();  // before the physics it uses
    physics.reset();
  }

  // Builds a one-unit trigger area centred at x under the level root and returns the component,
  // which the world owns. Fields set on the returned pointer come after the batch is committed but
  // before the character first touches the area.
  template <typename T>
  T* Element(const char* name, float x) {
    SceneObject* o = world->CreateObject(name, levelRoot);
    o->transform().setPosition({x, 0, 0});
    world->BeginBatch();
    auto* box = o->AddComponent<BoxCollider2D>();
    // With the character's 0.5 box the areas overlap once the centres are less than 0.75 apart
    // (0.5 + 0.25), so elements placed 10 apart are never touched together.
    box->size = {1, 1};
    box->isTrigger = true;
    T* element = o->AddComponent<T>();
    world->CommitBatch();
    return element;
  }
  // Puts the character at x and lets the physics deliver the contacts.
  void MoveTo(float x) {
    // The body jumps straight to x, so elements in between are not touched. Clearing the velocity
    // keeps an earlier kick from carrying the character off the spot.
    body->setPosition({x, 0});
    body->setVelocity({0, 0});
    Frames(2);
  }

  std::unique_ptr<PhysicsWorld> physics;
  SceneObject* levelRoot = nullptr;
  LevelManager* levelManager = nullptr;
};

TEST(LevelElementsTest, CoinAddsTenOnceAndDisappears) {
  LevelScene s;
  Ref<SceneObject> coin = &s.Element<Coin>("Coin", 10)->object();
  s.MoveTo(10);
  EXPECT_EQ(Static::CurrentCoins, 10);
  EXPECT_FALSE(coin->activeSelf());
  // Leaving first makes the return a new entry; standing still would not show whether the coin can
  // pay twice.
  s.MoveTo(0);
  s.MoveTo(10);
  EXPECT_EQ(Static::CurrentCoins, 10);
}

TEST(LevelElementsTest, EndPortalCompletesOnceAndEndsTheFallCheck) {
  LevelScene s;
  s.Element<PortalEnd>("End", 20);
  EXPECT_TRUE(s.player->deadUpdate);
  s.MoveTo(20);
  EXPECT_EQ(s.Count("Level Complete"), 1);
  EXPECT_FALSE(s.player->deadUpdate);
  s.MoveTo(0);
  s.MoveTo(20);
  EXPECT_EQ(s.Count("Level Complete"), 1);
}

TEST(LevelElementsTest, MostRecentCheckpointWinsAndATakenOneChangesNothing) {
  LevelScene s;
  // The point is a child at local (0, pointY), so its world position is (x, pointY): the
  // checkpoint at 30 with height 3 must record (30, 3).
  auto checkpointAt = [&](const char* name, float x, float pointY) {
    Checkpoint* c = s.Element<Checkpoint>(name, x);
    SceneObject* point = s.world->CreateObject("Point", &c->object());
    point->transform().setLocalPosition({0, pointY, 0});
    c->checkpointPos = point;
    c->checkEffect = s.world->CreateObject("Effect", &c->object());
    c->checkEffect->SetActive(false);
    return c;
  };
  s.levelManager->lastCheckpoint = {1, 1, 0};  // the start portal's point
  Checkpoint* far = checkpointAt("Far", 40, 2);
  Checkpoint* near = checkpointAt("Near", 30, 3);
  s.MoveTo(40);
  EXPECT_TRUE(far->isChecked);
  EXPECT_TRUE(far->checkEffect->activeSelf());
  s.MoveTo(30);  // behind the first one, taken later: it wins
  EXPECT_FLOAT_EQ(s.levelManager->lastCheckpoint.x, 30);
  EXPECT_FLOAT_EQ(s.levelManager->lastCheckpoint.y, 3);
  s.MoveTo(40);  // already taken
  EXPECT_FLOAT_EQ(s.levelManager->lastCheckpoint.x, 30);
  EXPECT_TRUE(near->checkEffect->activeSelf());
  // Far from both checkpoints, so the position after the revive can only come from lastCheckpoint.
  // No frame runs between the revive and the checks, so the move has to be immediate.
  s.body->setPosition({90, 0});
  s.game->ReviveCalled();
  EXPECT_FLOAT_EQ(s.player->transform().position().x, 30);
  EXPECT_FLOAT_EQ(s.player->transform().position().y, 3);
}

TEST(LevelElementsTest, DeadZoneKillsThenIgnoresContactsForFiveSecondsOfGameTime) {
  LevelScene s;
  DeadZone* zone = s.Element<DeadZone>("Zone", 50);
  s.MoveTo(50);
  EXPECT_TRUE(s.player->isDead);
  EXPECT_TRUE(zone->isTriggered);
  s.Seconds(2.2);  // the body is frozen at 2 s, the revive brings it back
  s.player->Revive();
  s.MoveTo(0);
  s.MoveTo(50);  // about 2.3 s after it fired
  EXPECT_FALSE(s.player->isDead);
  s.MoveTo(0);
  // About 2.3 s have passed since the zone fired, so this ends just over 5 s. The character waits
  // outside, which makes the next move a fresh entry.
  s.Seconds(2.8);
  EXPECT_FALSE(zone->isTriggered);
  s.MoveTo(50);
  EXPECT_TRUE(s.player->isDead);
}

TEST(LevelElementsTest, DeadZoneKickIsAWholeNumberFromMinusTwoToTwo) {
  std::set<float> kicks;
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    // The kick depends on the scene's seed, so each seed gets its own scene. The 25 runs must
    // produce all five values and no other.
    LevelScene s(seed);
    s.Element<DeadZone>("Zone", 50);
    s.MoveTo(50);
    // MoveTo leaves the velocity at 0, so without this check a zone that never fired would be
    // counted as a kick of 0.
    ASSERT_TRUE(s.player->isDead);
    kicks.insert(s.body->velocity().x);  // unit mass, no gravity: the impulse is the velocity
  }
  EXPECT_EQ(kicks, (std::set<float>{-2, -1, 0, 1, 2}));
}

TEST(LevelElementsTest, MagnetOutlivesItsHiddenPickupForTenSeconds) {
  LevelScene s;
  SceneObject* magnet = s.world->CreateObject("MagnetField", &s.player->object());
  magnet->SetActive(false);
  s.player->magnet = magnet;
  Ref<SceneObject> pickup = &s.Element<Magnet>("Magnet", 60)->object();
  s.MoveTo(60);
  EXPECT_FALSE(pickup->activeSelf());
  EXPECT_TRUE(magnet->activeSelf());
  // 9.8 s and then 0.3 s more bracket the ten-second end from both sides. The pickup is inactive
  // all that time, so the countdown cannot depend on it staying active.
  s.Seconds(9.8);
  EXPECT_TRUE(magnet->activeSelf());
  s.Seconds(0.3);
  EXPECT_FALSE(magnet->activeSelf());
}

TEST(LevelElementsTest, TheCharactersMagnetPullsInTheCoinsWithinItsRadiusOnlyWhileOn) {
  LevelScene s;
  SceneObject* field = s.world->CreateObject("MagnetField", &s.player->object());
  s.world->BeginBatch();
  auto* magnet = field->AddComponent<CoinMagnet>();
  magnet->radius = 5;
  magnet->targetHeight = 0;
  s.world->CommitBatch();
  field->SetActive(false);
  // The character stands still at 20 from here on: the coin at 24 is 4 away, inside the radius of
  // 5, and the one at 27 is 7 away. Neither touches the character's box, so only a pull can bring
  // one in.
  s.MoveTo(20);
  Ref<SceneObject> near = &s.Element<Coin>("Near", 24)->object();  // inside the circle
  Ref<SceneObject> far = &s.Element<Coin>("Far", 27)->object();    // outside it
  s.Seconds(1);
  EXPECT_TRUE(near->activeSelf()) << "a magnet that is off pulls nothing";
  EXPECT_EQ(Static::CurrentCoins, 0);

  field->SetActive(true);
  s.Seconds(1);
  EXPECT_FALSE(near->activeSelf());
  EXPECT_TRUE(far->activeSelf());
  EXPECT_EQ(Static::CurrentCoins, 10) << "a pulled coin is picked up once, like one run through";
  // Still being active is not enough: a weak pull would leave the coin active but shifted.
  EXPECT_NEAR(far->transform().position().x, 27, 1e-4);
}

TEST(LevelElementsTest, MessageAreaShowsItsHintOnEveryEntry) {
  LevelScene s;
  s.world->BeginBatch();
  SceneObject* toast = s.world->CreateObject("Toast", s.canvas);
  SceneObject* panel = s.world->CreateObject("Panel", toast);
  Text* text = s.world->CreateObject("Text", panel)->AddComponent<Text>();
  // The messenger sits on the panel's parent, so hiding the panel leaves the messenger's own
  // object active.
  Messenger* messenger = toast->AddComponent<Messenger>();
  messenger->messagePanel = panel;
  messenger->messageText = text;
  s.world->CommitBatch();
  s.Element<MessageTrigger>("Hint", 70)->messageText = "Hold jump to jump higher";
  panel->SetActive(false);
  s.MoveTo(70);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, "Hold jump to jump higher");
  s.MoveTo(0);
  // Emptied so that the last check cannot pass on text left over from the first entry.
  text->text.clear();
  s.MoveTo(70);
  EXPECT_EQ(text->text, "Hold jump to jump higher");
}

}  // namespace
}  // namespace bv
