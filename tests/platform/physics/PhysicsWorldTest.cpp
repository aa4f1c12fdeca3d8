#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/SceneLoader.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/backend/PhysicsBackend.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

namespace bv::test {
namespace {

class PhysicsQueries : public ::testing::Test, public PhysicsTestWorld {
 protected:
  void SetUp() override {
    floor = StaticBox("floor", {0, -0.5f}, {10, 1});  // top at y = 0
    wall = StaticBox("wall", {3, 1}, {1, 2}, 0);      // Default layer, face at x = 2.5
    zone = StaticBox("zone", {-3, 1}, {1, 1});
    zone->isTrigger = true;
    zone->Refresh();
  }
  BoxCollider2D* floor = nullptr;
  BoxCollider2D* wall = nullptr;
  BoxCollider2D* zone = nullptr;
};

TEST_F(PhysicsQueries, RaycastReportsClosestHitWithDistancePointAndNormal) {
  const LayerMask groundOnly = world.layers().GetMask({"Ground"});
  struct Case {
    const char* what;
    Vector2 origin, direction;
    float distance;
    LayerMask mask;
    QueryTriggers triggers;
    Collider* expected;
    float hitDistance;
    Vector2 point, normal;
  };
  const Case cases[] = {
      {"down onto the floor",
       {1, 2},
       {0, -1},
       5,
       LayerMask::Everything(),
       QueryTriggers::Ignore,
       floor,
       2,
       {1, 0},
       {0, 1}},
      {"unnormalised direction",
       {1, 2},
       {0, -7},
       5,
       LayerMask::Everything(),
       QueryTriggers::Ignore,
       floor,
       2,
       {1, 0},
       {0, 1}},
      {"sideways into the wall",
       {0, 1},
       {1, 0},
       5,
       LayerMask::Everything(),
       QueryTriggers::Ignore,
       wall,
       2.5f,
       {2.5f, 1},
       {-1, 0}},
      {"wall not in the mask", {0, 1}, {1, 0}, 5, groundOnly, QueryTriggers::Ignore, nullptr, 0, {}, {}},
      {"too short", {1, 2}, {0, -1}, 1.5f, LayerMask::Everything(), QueryTriggers::Ignore, nullptr, 0, {}, {}},
      {"origin inside the floor",
       {1, -0.5f},
       {0, -1},
       0.2f,
       groundOnly,
       QueryTriggers::Ignore,
       floor,
       0,
       {1, -0.5f},
       {0, 1}},
      {"origin inside, zero length",
       {1, -0.5f},
       {1, 0},
       0,
       groundOnly,
       QueryTriggers::Ignore,
       floor,
       0,
       {1, -0.5f},
       {-1, 0}},
      {"origin inside, not in the mask",
       {1, -0.5f},
       {0, -1},
       0.2f,
       LayerMask::None(),
       QueryTriggers::Ignore,
       nullptr,
       0,
       {},
       {}},
      {"trigger ignored",
       {-3, 3},
       {0, -1},
       5,
       LayerMask::Everything(),
       QueryTriggers::Ignore,
       floor,
       3,
       {-3, 0},
       {0, 1}},
      {"trigger included",
       {-3, 3},
       {0, -1},
       5,
       LayerMask::Everything(),
       QueryTriggers::Collide,
       zone,
       1.5f,
       {-3, 1.5f},
       {0, 1}},
      {"zero direction", {1, 2}, {0, 0}, 5, LayerMask::Everything(), QueryTriggers::Ignore, nullptr, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit = physics.Raycast(c.origin, c.direction, c.distance, c.mask, c.triggers);
    EXPECT_EQ(hit.hit, c.expected != nullptr);
    EXPECT_EQ(hit.collider, c.expected);
    if (!c.expected) continue;
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
  }
}

// The closest hit as Box2D's own ray walk finds it: the collider holding the origin, else the
// nearest accepted hit, the earliest-made collider on a tie.
RaycastHit Box2DRay(PhysicsWorld& physics, Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                    QueryTriggers triggers) {
  struct Closest final : b2RayCastCallback {
    const PhysicsBackend* backend;
    LayerMask mask;
    QueryTriggers triggers;
    Collider* best = nullptr;
    float fraction = 1;
    b2Vec2 point{}, normal{};
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
      if (!backend->Accepts(f, mask, triggers)) return -1;
      Collider* c = PhysicsBackend::ColliderOf(f);
      if (!best || t < fraction || (t == fraction && PhysicsBackend::IdOf(*c) < PhysicsBackend::IdOf(*best))) {
        best = c;
        fraction = t;
        point = p;
        normal = n;
      }
      return t;
    }
  };
  RaycastHit hit;
  const Vector2 dir = direction.Normalized();
  if (Collider* inside = physics.OverlapPoint(origin, mask, triggers)) {
    hit.hit = true;
    hit.collider = inside;
    hit.point = origin;
    hit.normal = -dir;
    return hit;
  }
  const Vector2 end = origin + dir * distance;
  if (!(distance > 0) || end == origin) return hit;
  Closest ray;
  ray.backend = &physics.backend();
  ray.mask = mask;
  ray.triggers = triggers;
  physics.backend().b2().RayCast(&ray, {origin.x, origin.y}, {end.x, end.y});
  if (!ray.best) return hit;
  hit.hit = true;
  hit.collider = ray.best;
  hit.point = {ray.point.x, ray.point.y};
  hit.normal = {ray.normal.x, ray.normal.y};
  hit.distance = ray.fraction * distance;
  return hit;
}

// Crowds of overlapping shapes of every kind, on two layers, triggers among them, meeting on
// shared edges and corners, in a strip from x = -6 to 6 and y = -1 to 4.
class CrowdedQueries : public PhysicsQueries {
 protected:
  void SetUp() override {
    PhysicsQueries::SetUp();
    auto turned = [&](const char* name, Vector2 at, Vector2 size, float degrees, int layer) {
      BoxCollider2D* box = StaticBox(name, at, size, layer);
      box->transform().setRotation(Quaternion::AngleAxis(degrees, {0, 0, 1}));
    };
    for (int i = 0; i < 12; ++i) {
      const float x = -5.f + static_cast<float>(i);
      turned("step", {x, 0.5f + 0.25f * static_cast<float>(i % 3)}, {1, 0.5f}, 0, i % 2 == 0 ? ground : 0);
      turned("tilt", {x + 0.3f, 2.f}, {0.7f, 0.4f}, 17.f * static_cast<float>(i), ground);
      SceneObject* coin = Object("coin", {x + 0.5f, 1.25f}, 0);
      world.BeginBatch();
      auto* circle = coin->AddComponent<CircleCollider2D>();
      circle->radius = 0.25f + 0.05f * static_cast<float>(i % 4);
      circle->isTrigger = i % 3 == 0;
      world.CommitBatch();
    }
    Body<CapsuleCollider2D>("capsule", {0.5f, 3});
    SceneObject* rail = Object("rail", {0, 3.5f}, ground);
    world.BeginBatch();
    rail->AddComponent<EdgeCollider2D>()->points = {{-4, 0}, {-1, 0.5f}, {1, 0.5f}, {4, -0.25f}};
    world.CommitBatch();
    Step();
  }
  // Every origin of a grid over the crowd, with each mask and trigger rule.
  template <typename Fn>
  void EachProbe(float spacing, Fn&& fn) {
    const LayerMask groundOnly = world.layers().GetMask({"Ground"});
    for (float x = -6; x <= 6; x += spacing)
      for (float y = -0.5f; y <= 4.3f; y += spacing)
        for (LayerMask mask : {LayerMask::Everything(), groundOnly})
          for (QueryTriggers triggers : {QueryTriggers::Ignore, QueryTriggers::Collide})
            fn(Vector2{x, y}, mask, triggers);
  }
};

// Raycast walks Box2D's tree its own way; what it finds must be what Box2D's ray walk finds, to
// the bit, from inside shapes, along faces and through corners.
TEST_F(CrowdedQueries, RaycastFindsWhatBox2DsRayWalkFinds) {
  const Vector2 directions[] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {-2, 1}, {0.3f, -1}, {1, 0.001f}};
  int hits = 0, inside = 0;
  EachProbe(0.2f, [&](Vector2 origin, LayerMask mask, QueryTriggers triggers) {
    for (const Vector2& direction : directions)
      for (float distance : {0.f, 0.2f, 1.5f, 9.f}) {
        const RaycastHit want = Box2DRay(physics, origin, direction, distance, mask, triggers);
        const RaycastHit got = physics.Raycast(origin, direction, distance, mask, triggers);
        ASSERT_EQ(got.collider, want.collider)
            << origin.x << "," << origin.y << " to " << direction.x << "," << direction.y << " for " << distance;
        if (!want.hit) continue;
        ++hits;
        inside += want.distance == 0 ? 1 : 0;
        ASSERT_EQ(std::bit_cast<uint32_t>(got.distance), std::bit_cast<uint32_t>(want.distance));
        ASSERT_EQ(std::bit_cast<uint64_t>(got.point), std::bit_cast<uint64_t>(want.point));
        ASSERT_EQ(std::bit_cast<uint64_t>(got.normal), std::bit_cast<uint64_t>(want.normal));
      }
  });
  // The crowd is dense enough that both kinds of hit are common.
  EXPECT_GT(inside, 30000);
  EXPECT_GT(hits - inside, 30000);
}

// Rays asked over and over around the same places while the ground rests, as the character's
// and the camera's are, with a body of another layer moving through the tree: each must find what
// Box2D's ray walk finds, to the bit, also right after a tile is moved, switched off, put on
// another layer or added, and after the step that takes the change in.
TEST_F(PhysicsQueries, RepeatedRaysOverRestingGroundFollowItsChanges) {
  std::vector<BoxCollider2D*> tiles;
  for (int i = 0; i < 16; ++i)
    tiles.push_back(StaticBox("tile", {1.3f * static_cast<float>(i), -0.25f * static_cast<float>(i % 3)}, {1, 0.5f}));
  Rigidbody2D* crate = Body("crate", {4, 2}, BodyType::Dynamic, 1);
  const LayerMask grounds{1u << ground};
  auto sweep = [&](const char* when, float from, float to) {
    SCOPED_TRACE(when);
    for (float x = from; x <= to; x += 0.05f)
      for (float y : {0.3f, -0.1f})
        for (Vector2 direction : {Vector2{0, -1}, Vector2{1, 0}, Vector2{-1, -1}})
          for (float distance : {0.2f, 1.f, 8.f}) {
            const RaycastHit want = Box2DRay(physics, {x, y}, direction, distance, grounds, QueryTriggers::Ignore);
            const RaycastHit got = physics.Raycast({x, y}, direction, distance, grounds);
            ASSERT_EQ(got.collider, want.collider) << x << "," << y << " for " << distance;
            ASSERT_EQ(std::bit_cast<uint32_t>(got.distance), std::bit_cast<uint32_t>(want.distance));
            ASSERT_EQ(std::bit_cast<uint64_t>(got.point), std::bit_cast<uint64_t>(want.point));
            ASSERT_EQ(std::bit_cast<uint64_t>(got.normal), std::bit_cast<uint64_t>(want.normal));
          }
  };
  Step(30);
  ASSERT_NE(physics.QueryStamp(grounds), 0u) << "the ground is to rest";
  sweep("resting", -1, 21);
  struct Change {
    const char* what;
    float at;  // where the rays are asked, around the change
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"moved", 4,
       [&] {
         tiles[3]->transform().setPosition({4.1f, 0.05f, 0});
       }},
      {"switched off", 6.5f, [&] { tiles[5]->setEnabled(false); }},
      {"on another layer", 9.1f, [&] { tiles[7]->object().setLayer(0); }},
      {"added", 11,
       [&] {
         StaticBox("late", {11.f, 0.1f}, {0.6f, 0.6f});
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    crate->setVelocity({3, 4});  // its leaf moves about the tree
    Step(30);
    sweep("before", c.at - 1.5f, c.at + 1.5f);
    c.apply();
    sweep("at once", c.at - 1.5f, c.at + 1.5f);
    Step();
    sweep("after the step", c.at - 1.5f, c.at + 1.5f);
  }
}

// What OverlapCircleAll finds through Box2D's tree must be what Box2D's overlap test finds of
// every shape in the world, each collider once and earliest made first, for circles that just
// touch, just miss and swallow shapes.
TEST_F(CrowdedQueries, CircleOverlapsFindWhatBox2DsOverlapTestFinds) {
  int found = 0;
  EachProbe(0.2f, [&](Vector2 center, LayerMask mask, QueryTriggers triggers) {
    for (float radius : {0.05f, 0.3f, 1.1f}) {
      std::vector<Collider*> want;
      b2CircleShape circle;
      circle.m_radius = radius;
      const b2Transform at({center.x, center.y}, b2Rot(0));
      for (const b2Body* b = physics.backend().b2().GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
          if (physics.backend().Accepts(f, mask, triggers) &&
              b2TestOverlap(&circle, 0, f->GetShape(), 0, at, b->GetTransform()))
            want.push_back(PhysicsBackend::ColliderOf(f));
      std::sort(want.begin(), want.end(), [](const Collider* a, const Collider* b) {
        return PhysicsBackend::IdOf(*a) < PhysicsBackend::IdOf(*b);
      });
      want.erase(std::unique(want.begin(), want.end()), want.end());
      std::array<Collider*, 64> got{};
      const int n = physics.OverlapCircleAll(center, radius, got, mask, triggers);
      ASSERT_EQ(std::vector<Collider*>(got.begin(), got.begin() + n), want)
          << center.x << "," << center.y << " within " << radius;
      found += n;
    }
  });
  EXPECT_GT(found, 15000);
}

TEST_F(PhysicsQueries, OverlapsHonourMasksTriggersAndReportEachColliderOnce) {
  EXPECT_EQ(physics.OverlapPoint({0, -0.2f}), floor);
  EXPECT_EQ(physics.OverlapPoint({0, 0.5f}), nullptr);
  EXPECT_EQ(physics.OverlapPoint({-3, 1}), nullptr);
  EXPECT_EQ(physics.OverlapPoint({-3, 1}, LayerMask::Everything(), QueryTriggers::Collide), zone);
  EXPECT_EQ(physics.OverlapPoint({0, -0.2f}, LayerMask::None()), nullptr);

  // Just clear of the floor, then just touching it.
  EXPECT_EQ(physics.OverlapCircle({0, 0.3f}, 0.25f), nullptr);
  EXPECT_EQ(physics.OverlapCircle({0, 0.2f}, 0.25f), floor);

  // A capsule is three shapes but one collider; the buffer keeps creation order and its bound.
  Rigidbody2D* capsule = Body<CapsuleCollider2D>("capsule", {2, 1});
  Collider* hits[4] = {};
  int n = physics.OverlapCircleAll({2, 0.5f}, 1.f, hits);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0], floor);
  EXPECT_EQ(hits[1], wall);
  EXPECT_EQ(hits[2], capsule->GetComponent<Collider>());
  Collider* one[1] = {};
  EXPECT_EQ(physics.OverlapCircleAll({2, 0.5f}, 1.f, one), 1);
  EXPECT_EQ(one[0], floor);
}

TEST_F(PhysicsQueries, MovedTransformMovesItsBodyAtTheNextStep) {
  wall->transform().setPosition({-6, 1, 0});
  EXPECT_TRUE(physics.Raycast({0, 1}, {1, 0}, 5).hit) << "not synced before the step";
  Step();
  EXPECT_FALSE(physics.Raycast({0, 1}, {1, 0}, 5).hit);
  EXPECT_TRUE(physics.Raycast({-4, 1}, {-1, 0}, 5).hit);
  // SyncTransforms applies it at once.
  wall->transform().setPosition({3, 1, 0});
  physics.SyncTransforms();
  EXPECT_TRUE(physics.Raycast({0, 1}, {1, 0}, 5).hit);
}

// Each change below comes after this many steps of rest: a few, so a resting static body is only
// passed over, or enough for it to sleep out of the steps' list, watching its chain.
class RestingBodies : public PhysicsQueries, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Rest, RestingBodies, ::testing::Values(1, 30), [](const ::testing::TestParamInfo<int>& info) {
  return info.param < 10 ? std::string("PassedOver") : std::string("Asleep");
});

// A body at rest reuses the pose it last read; a change anywhere up its chain of parents (a
// move, a turn, a scale, a new parent) must still reach Box2D at the next step. Far from the
// fixture's own boxes.
TEST_P(RestingBodies, FollowChangesAnywhereUpTheirParents) {
  SceneObject* top = Object("top", {50, 50});
  SceneObject* middle = Object("middle", {50, 50});
  middle->SetParent(top);
  BoxCollider2D* box = StaticBox("box", {50, 55}, {1, 1});
  box->object().SetParent(middle);
  SceneObject* other = Object("other", {70, 70});
  Step(3);  // kept from here on

  // Where a ray straight down finds the box's top, and where a ray from the right finds its side.
  auto topY = [&] { return physics.Raycast({box->transform().position().x, 200}, {0, -1}, 400).point.y; };
  auto rightX = [&] { return physics.Raycast({200, box->transform().position().y}, {-1, 0}, 400).point.x; };
  struct Case {
    const char* change;
    std::function<void()> apply;
    float top, right;
  };
  const Case cases[] = {
      {"nothing", [] {}, 55.5f, 50.5f},
      {"grandparent moves",
       [&] {
         top->transform().setLocalPosition({52, 51, 0});
       },
       56.5f, 52.5f},
      {"the parent's layer changes, which spends its watch", [&] { middle->setLayer(4); }, 56.5f, 52.5f},
      {"parent moves",
       [&] {
         middle->transform().setLocalPosition({0, -3, 0});
       },
       53.5f, 52.5f},
      {"grandparent scales",
       [&] {
         top->transform().setLocalScale({2, 2, 1});
       },
       56.f, 53.f},
      {"grandparent turns",
       [&] {
         top->transform().setLocalEulerAngles({0, 0, 90});
       },
       52.f, 49.f},
      {"grandparent turns back",
       [&] {
         top->transform().setLocalEulerAngles({0, 0, 0});
       },
       56.f, 53.f},
      {"a new parent", [&] { middle->SetParent(other, false); }, 72.5f, 70.5f},
      {"the old grandparent moves, no longer above it",
       [&] {
         top->transform().setLocalPosition({9, 9, 0});
       },
       72.5f, 70.5f},
      // Now at (70, 72), its parent at (70, 67).
      {"it moves itself",
       [&] {
         box->transform().setPosition({71, 72, 0});
       },
       72.5f, 71.5f},
      {"it turns itself",
       [&] {
         box->transform().setLocalEulerAngles({0, 0, 45});
       },
       72.7071f, 71.7071f},
      {"it turns back and moves in one step",
       [&] {
         box->transform().setLocalEulerAngles({0, 0, 0});
         box->transform().setPosition({72, 72, 0});
       },
       72.5f, 72.5f},
      {"it is scaled",
       [&] {
         box->transform().setLocalScale({2, 2, 1});
       },
       73.f, 73.f},
      {"it moves to another parent, its local pose kept", [&] { box->object().SetParent(other, false); }, 76.f, 73.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Step(GetParam());
    c.apply();
    Step();
    EXPECT_NEAR(topY(), c.top, 1e-3f);
    EXPECT_NEAR(rightX(), c.right, 1e-3f);
  }
}

// A static body left alone is passed over by the step until something changes it; every kind of
// change must still reach Box2D, however long it rested. Far from the fixture's own boxes.
TEST_P(RestingBodies, StillSeeEveryChange) {
  BoxCollider2D* shelf = StaticBox("shelf", {20, -0.5f}, {4, 1});  // top at y = 0, from x = 18 to 22
  Rigidbody2D* crate = Body("crate", {21, 0.5f}, BodyType::Dynamic, 1);
  Rigidbody2D* lift = Body("lift", {30, 0}, BodyType::Kinematic);
  physics.SetLayerCollision(0, 5, false);
  Step(5);  // at rest from here on
  ASSERT_NEAR(crate->position().y, 0.5f, 0.02f);

  auto shelfTop = [&](float x) {
    RaycastHit hit = physics.Raycast({x, 100}, {0, -1}, 200, LayerMask::Everything());
    return hit.hit && hit.collider == shelf ? hit.point.y : -1000.f;
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::function<void()> check;
    bool ofTheShelf = true;  // else a change of another body, on another layer
  };
  const Case cases[] = {
      {"moved by its transform",
       [&] {
         shelf->transform().setPosition({20, 4.5f, 0});
       },
       [&] { EXPECT_NEAR(shelfTop(20), 5, 1e-3f); }},
      {"written with the pose it has",
       [&] {
         shelf->transform().setPosition({20, 4.5f, 0});
       },
       [&] { EXPECT_NEAR(shelfTop(20), 5, 1e-3f); }},
      {"made wider by Refresh",
       [&] {
         shelf->size = {8, 1};
         shelf->Refresh();
       },
       [&] { EXPECT_NEAR(shelfTop(23.5f), 5, 1e-3f); }},
      {"disabled, moved and enabled again",
       [&] {
         shelf->setEnabled(false);
         shelf->transform().setPosition({20, -0.5f, 0});
         shelf->setEnabled(true);
       },
       [&] { EXPECT_NEAR(shelfTop(20), 0, 1e-3f); }},
      {"scaled",
       [&] {
         shelf->transform().setLocalScale({1, 3, 1});
       },
       [&] { EXPECT_NEAR(shelfTop(20), 1, 1e-3f); }},
      {"scaled and synced before the step",
       [&] {
         shelf->transform().setLocalScale({1, 1, 1});
         physics.SyncTransforms();
       },
       [&] { EXPECT_NEAR(shelfTop(20), 0, 1e-3f); }},
      {"scaled back",
       [&] {
         shelf->transform().setLocalScale({1, 3, 1});
       },
       [&] { EXPECT_NEAR(shelfTop(20), 1, 1e-3f); }},
      {"a kinematic body teleported",
       [&] {
         lift->transform().setPosition({40, 0, 0});
       },
       [&] {
         EXPECT_NEAR(lift->position().x, 40, 1e-4f);
         EXPECT_NEAR(lift->velocity().x, 0, 1e-4f) << "carried instead of placed";
       },
       false},
      {"put on a layer the crate passes through",
       [&] {
         crate->setPosition({21, 1.5f});  // on the shelf's top at y = 1
         crate->setVelocity({0, 0});
         Step(10);
         ASSERT_NEAR(crate->position().y, 1.5f, 0.02f);
         shelf->object().setLayer(5);
       },
       [&] {
         Step(20);
         EXPECT_LT(crate->position().y, 1) << "the crate still stands on the shelf";
       }},
  };
  // The stamp vouches for queries of the shelf's layer: a change of the shelf never keeps the
  // stamp a query was answered under, neither at once nor after the step.
  const LayerMask shelfLayer{1u << shelf->object().layer()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Step(2 + GetParam());  // the shelf rests again
    const uint64_t before = physics.QueryStamp(shelfLayer);
    auto vouchesNoMore = [&] {
      const uint64_t now = physics.QueryStamp(shelfLayer);
      return !c.ofTheShelf || now == 0 || now != before;
    };
    c.apply();
    EXPECT_TRUE(vouchesNoMore()) << "at once";
    Step();
    EXPECT_TRUE(vouchesNoMore()) << "after the step";
    c.check();
  }
}

// While every collider of the mask sleeps, the stamp holds across steps, however the bodies of
// other layers move; one of them taking the mask's layer leaves nothing to vouch for.
TEST_F(PhysicsQueries, TheQueryStampHoldsWhileTheMaskedLayersRest) {
  Rigidbody2D* crate = Body("crate", {0, 3}, BodyType::Dynamic, 1);
  const LayerMask grounds{1u << ground};
  Step(30);
  const uint64_t resting = physics.QueryStamp(grounds);
  EXPECT_NE(resting, 0u);
  crate->AddImpulse({0, 5});
  Step(5);
  EXPECT_EQ(physics.QueryStamp(grounds), resting);
  crate->object().setLayer(ground);
  EXPECT_EQ(physics.QueryStamp(grounds), 0u);
  EXPECT_EQ(physics.QueryStamp(LayerMask::Everything()), 0u);
}

TEST_F(PhysicsQueries, EdgeChainsAreTwoSided) {
  SceneObject* o = Object("slope", {0, 5}, ground);
  world.BeginBatch();
  auto* edge = o->AddComponent<EdgeCollider2D>();
  edge->points = {{-1, 0}, {1, 0}, {1, 0.001f}, {2, 1}};  // the near-duplicate point is skipped
  world.CommitBatch();
  EXPECT_EQ(physics.Raycast({0, 7}, {0, -1}, 5).collider, edge);
  EXPECT_EQ(physics.Raycast({0, 4.5f}, {0, 1}, 1).collider, edge);
  RaycastHit slope = physics.Raycast({1.5f, 7}, {0, -1}, 5);
  EXPECT_EQ(slope.collider, edge);
  EXPECT_NEAR(slope.point.y, 5.5f, 1e-4f);
  EXPECT_TRUE(logged.Lines().empty());
}

TEST(PhysicsLifetime, EitherSideMayBeDestroyedFirst) {
  Log log;
  {
    // The World first: its objects leave the physics through their disable hooks.
    auto world = std::make_unique<World>(log);
    auto physics = std::make_unique<PhysicsWorld>(*world);
    world->AddSystem(physics.get());
    SceneObject* o = world->CreateObject("box");
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    world->CreateObject("floor")->AddComponent<BoxCollider2D>();
    EXPECT_EQ(physics->bodyCount(), 2);
    physics->OnPhysicsStep(*world, 0.02f);
    world.reset();
    EXPECT_EQ(physics->bodyCount(), 0);
  }
  {
    // The physics first: components outliving it drop their bodies without touching it.
    World world(log);
    auto physics = std::make_unique<PhysicsWorld>(world);
    world.AddSystem(physics.get());
    SceneObject* o = world.CreateObject("box");
    auto* rb = o->AddComponent<Rigidbody2D>();
    auto* box = o->AddComponent<BoxCollider2D>();
    SceneObject* shelf = world.CreateObject("shelf");
    shelf->AddComponent<BoxCollider2D>();
    for (int i = 0; i < 30; ++i) physics->OnPhysicsStep(world, 0.02f);  // the shelf sleeps, watching
    world.RemoveSystem(physics.get());
    physics.reset();
    shelf->transform().setLocalPosition({1, 0, 0});  // a watch the physics left behind tells nobody
    shelf->setLayer(2);
    EXPECT_FALSE(rb->simulated());
    EXPECT_FALSE(box->attached());
    rb->AddImpulse({1, 0});
    rb->SetBodyType(BodyType::Static);
    box->setEnabled(false);
    box->setEnabled(true);  // no physics any more: stays out, with a warning
    world.DestroyImmediate(o);
  }
}

TEST(PhysicsLifetime, SceneUnloadLeavesNoBodies) {
  Log log;
  World world(log);
  PhysicsWorld physics(world);
  world.AddSystem(&physics);
  for (int i = 0; i < 5; ++i) world.CreateObject("box")->AddComponent<BoxCollider2D>();
  SceneObject* keep = world.CreateObject("keep");
  keep->AddComponent<CircleCollider2D>();
  world.DontDestroyOnLoad(keep);
  EXPECT_EQ(physics.bodyCount(), 6);
  struct OneScene : SceneLoader {
    bool HasScene(std::string_view) const override { return true; }
    const std::vector<std::string>& BuildScenes() const override { return names; }
    bool Load(World&, std::string_view, std::string&) override { return true; }
    std::vector<std::string> names{"next"};
  } loader;
  world.SetSceneLoader(&loader);
  ASSERT_TRUE(world.LoadSceneNow("next"));
  EXPECT_EQ(physics.bodyCount(), 1);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), keep->GetComponent<Collider>());
  world.RemoveSystem(&physics);
}

// Box2D's profiling timer is replaced by one that reads no clock (backend/Box2DStepTimer.cpp). If a
// Box2D build calls its own timer past ours, the step's clock reads come back, and so would this
// profile's figures.
TEST(Box2DStepTimer, StepsReadNoClock) {
  b2Timer timer;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(timer.GetMilliseconds(), 0.f);

  b2World b2(b2Vec2(0, -10));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2.CreateBody(&def)->CreateFixture(&box, 1.f);
  for (int i = 0; i < 10; ++i) b2.Step(1.f / 60, 8, 3);
  EXPECT_EQ(b2.GetProfile().step, 0.f);
  EXPECT_EQ(b2.GetProfile().solve, 0.f);
}

}  // namespace
}  // namespace bv::test
