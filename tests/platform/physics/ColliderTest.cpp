/*
 * Builds small scenes and checks that colliders put the right shapes on the right bodies. Each
 * test creates objects, changes a transform, a field or a component, and then asks the physics
 * world through point queries, rays, bounds and the body count. Changes to plain fields count
 * after a batch commit or a Refresh, and moved or mirrored transforms reach the queries with the
 * next Step. The captured log is part of the result, since bad shapes are reported there and valid
 * ones must stay silent.
 */
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

namespace bv::test {
namespace {

// GoogleTest makes a new fixture for each test, so each one starts with its own world and an empty
// log.
class ColliderTest : public ::testing::Test, public PhysicsTestWorld {};

void ExpectBounds(const Bounds& b, Vector2 min, Vector2 max) {
  EXPECT_NEAR(b.min().x, min.x, 1e-4f);
  EXPECT_NEAR(b.min().y, min.y, 1e-4f);
  EXPECT_NEAR(b.max().x, max.x, 1e-4f);
  EXPECT_NEAR(b.max().y, max.y, 1e-4f);
}

TEST_F(ColliderTest, ShapesFollowOffsetSizeAndScale) {
  SceneObject* o = Object("shapes", {10, 0});
  o->transform().setLocalScale({2, 3, 1});
  // Inside the batch the fields can be set after AddComponent and still count when the shapes are
  // built at the commit. Without it, a later change of offset or size would need a Refresh.
  world.BeginBatch();
  auto* box = o->AddComponent<BoxCollider2D>();
  box->offset = {1, 0};
  box->size = {1, 2};
  auto* capsule = o->AddComponent<CapsuleCollider2D>();
  capsule->size = {0.5f, 1};
  auto* circle = o->AddComponent<CircleCollider2D>();
  circle->radius = 0.5f;
  circle->offset = {0, 2};
  world.CommitBatch();

  // Offset and size are both scaled by (2, 3) before the object's position is added. The box
  // centre is 10 + 1 * 2 = 12 and its size 2 by 6, which gives x from 11 to 13 and y from -3 to 3.
  // The circle cannot stretch into an ellipse, so its radius is 0.5 * 3 = 1.5, around (10, 6).
  ExpectBounds(box->bounds(), {11, -3}, {13, 3});
  ExpectBounds(capsule->bounds(), {9.5f, -1.5f}, {10.5f, 1.5f});
  ExpectBounds(circle->bounds(), {8.5f, 4.5f}, {11.5f, 7.5f});  // round with the larger scale
  // height() is the unscaled size; the scaled capsule is 3 high.
  EXPECT_EQ(capsule->height(), 1);
  EXPECT_NEAR(capsule->bounds().center.y, 0, 1e-5f);

  // The capsule's caps are round: a ray beside the middle of its lower cap hits lower than at the edge.
  float middle = physics.Raycast({10, -3}, {0, 1}, 5).distance;
  // The cap has radius 0.5 around (10, -1). At 0.45 from the middle its surface is at about -1.22,
  // so this ray travels about 1.78 against 1.5. A flat-bottomed shape would give the same distance
  // for both.
  float edge = physics.Raycast({10.45f, -3}, {0, 1}, 5).distance;
  EXPECT_NEAR(middle, 1.5f, 1e-3f);
  EXPECT_GT(edge, middle + 0.2f);
}

TEST_F(ColliderTest, NegativeScaleMirrorsShapesAndKeepsThemValid) {
  SceneObject* o = Object("flipper", {0, 0});
  world.BeginBatch();
  auto* box = o->AddComponent<BoxCollider2D>();
  box->offset = {1, 0.5f};
  box->size = {1, 1};
  world.CommitBatch();
  EXPECT_EQ(physics.OverlapPoint({1, 0.5f}), box);

  o->transform().setLocalScale({-1, 1, 1});
  // Bounds follow the transform at once, while the point queries below need the Step in between.
  ExpectBounds(box->bounds(), {-1.5f, 0}, {-0.5f, 1});
  Step();
  EXPECT_EQ(physics.OverlapPoint({1, 0.5f}), nullptr);
  EXPECT_EQ(physics.OverlapPoint({-1, 0.5f}), box);
  EXPECT_TRUE(box->OverlapPoint({-1, 0.5f}));
  // Mirroring reverses the order of a polygon's points, and Box2D wants them counterclockwise. A
  // ray from y 3 must still meet the top edge at y 1, a distance of 2.
  EXPECT_NEAR(physics.Raycast({-1, 3}, {0, -1}, 5).distance, 2, 1e-4f);

  // A half turn about y mirrors the same way.
  o->transform().setLocalScale({1, 1, 1});
  o->transform().setEulerAngles({0, 180, 0});
  Step();
  EXPECT_EQ(physics.OverlapPoint({-1, 0.5f}), box);
  EXPECT_TRUE(logged.Lines().empty());
}

TEST_F(ColliderTest, EnablingAddsAndDisablingRemovesShapes) {
  BoxCollider2D* box = StaticBox("box", {0, 0}, {1, 1});
  EXPECT_EQ(physics.bodyCount(), 1);
  // Nothing else shares the box's static body, so the body goes with the collider. Queries see the
  // change at once, with no Step between, and deactivating the object has the same effect as
  // disabling the component.
  box->setEnabled(false);
  EXPECT_FALSE(box->attached());
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(physics.bodyCount(), 0);
  box->setEnabled(true);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), box);
  box->object().SetActive(false);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
  box->object().SetActive(true);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), box);
}

TEST_F(ColliderTest, CollidersJoinTheirObjectsBodyAndLeaveItWhenItGoes) {
  BoxCollider2D* box = StaticBox("crate", {0, 0}, {1, 1});
  // The box already has a static body of its own. Adding the Rigidbody2D moves the box over to the
  // new body, which is why the count stays at 1, and colliders added later join it directly.
  auto* rb = box->object().AddComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(physics.bodyCount(), 1);
  auto* second = box->object().AddComponent<CircleCollider2D>();
  EXPECT_EQ(second->attachedRigidbody(), rb);
  EXPECT_EQ(physics.bodyCount(), 1);

  rb->setVelocity({0, -1});
  Step();
  EXPECT_LT(box->transform().position().y, 0) << "the collider moves with the body";

  world.DestroyImmediate(rb);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(physics.bodyCount(), 2) << "each collider is a static body of its own again";
  // The object has moved down by now, so the static body must be made where the object is and not
  // where it started.
  EXPECT_EQ(physics.OverlapPoint(box->transform().position().xy()), box);
}

TEST_F(ColliderTest, ChildCollidersRideTheirParentsBody) {
  Rigidbody2D* player = Body("player", {0, 0});
  SceneObject* hand = world.CreateObject("hand", &player->object());
  hand->transform().setLocalPosition({1, 0.5f, 0});
  world.BeginBatch();
  auto* grip = hand->AddComponent<CircleCollider2D>();
  grip->radius = 0.2f;
  grip->isTrigger = true;
  world.CommitBatch();
  EXPECT_EQ(grip->attachedRigidbody(), player);
  EXPECT_EQ(physics.bodyCount(), 1);
  // The grip is a trigger, so the query has to ask for triggers explicitly.
  EXPECT_EQ(physics.OverlapPoint({1, 0.5f}, LayerMask::Everything(), QueryTriggers::Collide), grip);

  // A static trigger meets the hand because the hand is part of the moving body.
  BoxCollider2D* bar = StaticBox("bar", {3, 0.5f}, {0.5f, 0.5f});
  bar->isTrigger = true;
  bar->Refresh();
  bar->object().AddComponent<ContactRecorder>();
  player->setVelocity({2, 0});
  Step(50);
  // Stops the player so that the mirroring below is the one thing that moves the hand. Only the
  // first line is compared, as stay lines may follow the enter.
  player->setVelocity({});
  EXPECT_EQ(TakeLines().front(), "bar enter hand");

  // Mirroring the character takes the hand to its other side.
  player->transform().setLocalScale({-1, 1, 1});
  Step();
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"bar exit hand"});
  float x = player->position().x;
  // The hand's local x of 1 now counts to the left, at x - 1. Its attachment to the player's body
  // is unchanged; just its shape on that body moved.
  EXPECT_EQ(physics.OverlapPoint({x - 1, 0.5f}, LayerMask::Everything(), QueryTriggers::Collide), grip);

  // Without the body the hand is a static collider of its own.
  player->setEnabled(false);
  EXPECT_EQ(grip->attachedRigidbody(), nullptr);
  EXPECT_EQ(physics.bodyCount(), 3) << "bar, body box and hand each on a static body";
}

TEST_F(ColliderTest, PolygonsSplitBeyondEightPointsAndRejectDents) {
  SceneObject* o = Object("poly", {0, 0});
  world.BeginBatch();
  auto* poly = o->AddComponent<PolygonCollider2D>();
  poly->points.clear();
  // Box2D allows at most 8 points in one polygon, so these 12 need more than one shape.
  for (int i = 0; i < 12; ++i) {  // a regular 12-gon of radius 1
    float a = static_cast<float>(i) * 3.14159265f / 6;
    poly->points.push_back({std::cos(a), std::sin(a)});
  }
  world.CommitBatch();
  // The samples lie in different parts of the polygon, so a missing piece would show. The flat
  // sides come no closer to the centre than cos(15 degrees), about 0.97, so a point at 0.9 is
  // inside. (0.8, 0.8) is about 1.13 away and thus outside.
  for (Vector2 p : {Vector2{0, 0}, Vector2{0.9f, 0}, Vector2{-0.9f, 0.1f}, Vector2{0, -0.9f}})
    EXPECT_EQ(physics.OverlapPoint(p), poly) << p.x << "," << p.y;
  EXPECT_EQ(physics.OverlapPoint({0.8f, 0.8f}), nullptr);
  EXPECT_TRUE(logged.Lines().empty());

  // The point at (1, 0.2) cuts into the outline. (0.5, 0.5) lies inside it even so, which means
  // the miss below shows that the whole shape was left out, neither filled up to a convex one nor
  // split.
  poly->points = {{0, 0}, {2, 0}, {1, 0.2f}, {2, 1}, {0, 1}};  // dented
  poly->Refresh();
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0.5f}), nullptr);
  EXPECT_EQ(logged.Lines(),
            std::vector<std::string>{"PolygonCollider2D on 'poly': the points are not convex; that shape is left out"});

  struct Bad {
    std::vector<Vector2> points;
    const char* message;
  };
  const Bad bad[] = {
      {{{0, 0}, {1, 0}}, "PolygonCollider2D on 'poly': a polygon needs at least 3 points; that shape is left out"},
      {{{0, 0}, {1, 0}, {2, 0}}, "PolygonCollider2D on 'poly': the shape has no area; that shape is left out"},
      {{{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "PolygonCollider2D on 'poly': two points coincide; that shape is left out"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.message);
    // A capture per case, so the comparison sees just the message of this Refresh. Exactly one is
    // expected, even where points break more than one rule.
    LogCapture one(log);
    poly->points = b.points;
    poly->Refresh();
    EXPECT_EQ(one.Lines(), std::vector<std::string>{b.message});
    EXPECT_TRUE(poly->attached()) << "a collider without shapes still takes part (and ends contacts)";
  }
}

}  // namespace
}  // namespace bv::test
