// Trigger and collision callbacks: order across steps, ends caused by disabling, deactivating and
// destroying, and callbacks that change the world under the delivery.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/physics/PhysicsTestWorld.h"

namespace bv::test {
namespace {

using Lines = std::vector<std::string>;

// A zone trigger and a small player body, both listening.
struct TriggerScene : PhysicsTestWorld {
  // The zone covers -1 to 1 on both axes and the player waits at x 5, so no contact exists until a
  // test moves it. Both boxes are changed after they were built, hence the Refresh calls. The
  // recorders on both objects write the lines that TakeLines hands out.
  TriggerScene() {
    zone = StaticBox("zone", {0, 0}, {2, 2});
    zone->isTrigger = true;
    zone->Refresh();
    zone->object().AddComponent<ContactRecorder>();
    player = Body("player", {5, 0});
    player->object().AddComponent<ContactRecorder>();
    playerBox = player->GetComponent<BoxCollider2D>();
    playerBox->size = {0.5f, 0.5f};
    playerBox->Refresh();
  }
  // Sets the transform directly, without velocity. The contact changes with the next Step, not
  // here.
  void MovePlayer(Vector2 to) { player->transform().setPosition(Vector3(to)); }
  BoxCollider2D* zone = nullptr;
  Rigidbody2D* player = nullptr;
  BoxCollider2D* playerBox = nullptr;
};

// The lines are compared in order: the trigger's side hears of a contact before the other side
// does. Enter and exit come once, and a stay pair comes for each step in between, so two steps
// give four lines.
TEST(TriggerCallbacks, EnterStayExitOncePerStepTriggerSideFirst) {
  TriggerScene s;
  s.Step();
  EXPECT_EQ(s.TakeLines(), Lines{});
  s.MovePlayer({0.5f, 0});
  s.Step();
  EXPECT_EQ(s.TakeLines(), (Lines{"zone enter player", "player enter zone"}));
  s.Step(2);
  EXPECT_EQ(s.TakeLines(), (Lines{"zone stay player", "player stay zone", "zone stay player", "player stay zone"}));
  s.MovePlayer({5, 0});
  s.Step();
  EXPECT_EQ(s.TakeLines(), (Lines{"zone exit player", "player exit zone"}));
  s.Step();
  EXPECT_EQ(s.TakeLines(), Lines{});
}

TEST(TriggerCallbacks, RemovingEitherSideEndsTheContactAtOnce) {
  struct Way {
    const char* what;
    // Runs on a fresh scene in which the player already stands in the zone. The scene's pointers
    // may be dangling after it, so nothing below uses them again.
    std::function<void(TriggerScene&)> remove;
  };
  const Way ways[] = {
      {"player collider disabled", [](TriggerScene& s) { s.playerBox->setEnabled(false); }},
      {"zone collider disabled", [](TriggerScene& s) { s.zone->setEnabled(false); }},
      {"player deactivated", [](TriggerScene& s) { s.player->object().SetActive(false); }},
      {"player body destroyed", [](TriggerScene& s) { s.world.DestroyImmediate(&s.player->object()); }},
      {"zone destroyed at the frame's end",
       [](TriggerScene& s) {
         // Destroy waits for the end of the frame, so an empty frame is run to bring that about.
         // The other ways act immediately.
         s.world.Destroy(&s.zone->object());
         s.world.Frame(0);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    TriggerScene s;
    s.MovePlayer({0, 0});
    s.Step();
    s.TakeLines();
    way.remove(s);
    // Checked before any Step: the exit is delivered as part of the removal. Even an object being
    // destroyed still hears it, and the steps below must not deliver it a second time.
    EXPECT_EQ(s.TakeLines(), (Lines{"zone exit player", "player exit zone"}));
    s.Step(2);
    EXPECT_EQ(s.TakeLines(), Lines{});
  }
}

TEST(TriggerCallbacks, FlipsTypeSwitchesAndTeleportsInsideKeepTheContact) {
  TriggerScene s;
  s.playerBox->offset = {0.2f, 0};  // not mirror-symmetric: a flip rebuilds its shape
  s.playerBox->Refresh();
  s.MovePlayer({0, 0});
  s.Step();
  s.TakeLines();
  // Each round rebuilds the shape by a flip, moves the player and switches the body type twice.
  // The player ends at x 0.3, where its box reaches to 0.3 + 0.2 + 0.25 = 0.75, still inside the
  // zone's edge at 1, so the contact never really ends.
  for (int i = 0; i < 4; ++i) {
    Vector3 scale = s.player->transform().localScale();
    s.player->transform().setLocalScale({-scale.x, scale.y, scale.z});
    s.MovePlayer({0.1f * static_cast<float>(i), 0});
    s.player->SetBodyType(BodyType::Static);   // ends Box2D's contacts at once...
    s.player->SetBodyType(BodyType::Dynamic);  // ...which begin again within the next step
    s.Step();
  }
  // One stay pair per step and nothing else: an exit and enter pair here would mean that Box2D's
  // internal ending and beginning leaked out to the scripts.
  Lines stays;
  for (int i = 0; i < 4; ++i) stays.insert(stays.end(), {"zone stay player", "player stay zone"});
  EXPECT_EQ(s.TakeLines(), stays);

  // Static against a static zone is no contact at all.
  s.player->SetBodyType(BodyType::Static);
  // This time the player stays static through the step, so the contact does not begin again and
  // the exit is reported.
  s.Step();
  EXPECT_EQ(s.TakeLines(), (Lines{"zone exit player", "player exit zone"}));
}

class DestroyOnEnter : public Component {
  BV_COMPONENT(DestroyOnEnter)

 public:
  // Destroys immediately instead of at the frame's end, so the object disappears while its
  // contacts are still being delivered. That is the hardest case for the delivery code.
  void OnTriggerEnter(Collider& other) override { world().DestroyImmediate(&other.object()); }
};
BV_DEFINE_COMPONENT(DestroyOnEnter)
void DestroyOnEnter::Describe(TypeBuilder<DestroyOnEnter>&) {}

TEST(TriggerCallbacks, CallbackDestroyingTheOtherObjectStopsItsDelivery) {
  TriggerScene s;
  // The zone's recorder was added first and writes its enter line before this component destroys
  // the player. In the other order, that line would be missing from the expected list.
  s.zone->object().AddComponent<DestroyOnEnter>();  // after the recorder
  BoxCollider2D* second = s.StaticBox("second", {0.5f, 0}, {1, 1});
  second->isTrigger = true;
  second->Refresh();
  second->object().AddComponent<ContactRecorder>();
  // The player's box covers x from 0.05 to 0.55, inside both zones, so both contacts begin in the
  // same step.
  s.MovePlayer({0.3f, 0});
  s.Step();
  // Box2D began the second zone's contact first. The player never heard the first zone's Enter,
  // so it hears no Exit from it.
  EXPECT_EQ(s.TakeLines(), (Lines{"second enter player", "player enter second", "zone enter player",
                                  "second exit player", "player exit second", "zone exit player"}));
  s.world.Frame(0);  // reclaims the memory
  s.Step();
  EXPECT_EQ(s.TakeLines(), Lines{});
}

TEST(CollisionCallbacks, BeginAndEndWithTheirPointNormalAndBodies) {
  PhysicsTestWorld s;
  BoxCollider2D* floor = s.StaticBox("floor", {0, -0.5f}, {10, 1});
  auto* floorRecorder = floor->object().AddComponent<ContactRecorder>();
  Rigidbody2D* box = s.Body("box", {0, 1}, BodyType::Dynamic, 1);
  auto* boxRecorder = box->object().AddComponent<ContactRecorder>();
  Collider* boxCollider = box->GetComponent<Collider>();
  s.Step(50);
  // One line per side for 50 steps: unlike triggers, a resting collision reports no stay.
  EXPECT_EQ(s.TakeLines(), (Lines{"floor hit box", "box hit floor"}));

  // A Collision is told from the listener's side: collider is the other party and otherCollider
  // its own. The normal points towards the listener, up for the box and down for the floor. The
  // relative velocity is the other's minus its own, so a box falling at -v sees the floor come at
  // +v.
  const Collision& seenByBox = boxRecorder->lastCollision;
  EXPECT_EQ(seenByBox.collider, floor);
  EXPECT_EQ(seenByBox.otherCollider, boxCollider);
  // The floor is a collider without a Rigidbody2D, so the box gets null here and callbacks have to
  // expect that.
  EXPECT_EQ(seenByBox.rigidbody, nullptr);
  EXPECT_NEAR(seenByBox.normal.y, 1, 1e-4f);
  EXPECT_NEAR(seenByBox.point.y, 0, 0.05f);
  EXPECT_GT(seenByBox.relativeVelocity.y, 1) << "the floor comes up at the falling box";

  const Collision& seenByFloor = floorRecorder->lastCollision;
  EXPECT_EQ(seenByFloor.collider, boxCollider);
  EXPECT_EQ(seenByFloor.rigidbody, box);
  EXPECT_NEAR(seenByFloor.normal.y, -1, 1e-4f);
  EXPECT_LT(seenByFloor.relativeVelocity.y, -1);

  // Lifts the box clear of the floor; the parting is noticed by the step, not by the move.
  box->setPosition({0, 3});
  s.Step();
  EXPECT_EQ(s.TakeLines(), (Lines{"floor part box", "box part floor"}));
}

TEST(CollisionCallbacks, LayerMatrixDecidesWhoCollides) {
  PhysicsTestWorld s;
  int ghost = s.world.layers().Define("Ghost");
  // Set as (ghost, ground) and read back as (ground, ghost), because the matrix is symmetric.
  // Other pairs, such as ghost with ghost, keep colliding.
  s.physics.SetLayerCollision(ghost, s.ground, false);
  EXPECT_FALSE(s.physics.GetLayerCollision(s.ground, ghost));
  EXPECT_TRUE(s.physics.GetLayerCollision(ghost, ghost));
  s.StaticBox("floor", {0, -0.5f}, {10, 1});
  Rigidbody2D* solid = s.Body("solid", {-2, 1}, BodyType::Dynamic, 1);
  Rigidbody2D* phantom = s.Body("phantom", {2, 1}, BodyType::Dynamic, 1);
  phantom->object().setLayer(ghost);
  s.Step(50);
  // Both bodies start at the same height over the same floor, so the layer is what separates them.
  // The solid one rests at half its height, 0.5, above the floor's top at 0.
  EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
  EXPECT_LT(phantom->position().y, -2);

  // Moving onto a colliding layer later takes effect at the next step.
  phantom->setPosition({2, 1});
  // Clears the speed gained in the long fall, so the second drop starts from rest like the first.
  phantom->setVelocity({});
  phantom->object().setLayer(0);
  s.Step(50);
  EXPECT_NEAR(phantom->position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace bv::test
