// Positions, velocities and queries far outside the world never reach Box2D, whose assertions
// abort on them (a body at 1e39, a ray from [0, 1e20] whose ends round to one point).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/WorldLimits.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

namespace bv::test {
namespace {

class WorldBoundsTest : public ::testing::Test, public PhysicsTestWorld {
 protected:
  // Counts over the whole log of the test and matches the name 'mover', so the bodies watched here
  // must carry that name.
  int Warnings() const {
    return static_cast<int>(std::count_if(logged.Lines().begin(), logged.Lines().end(), [](const std::string& l) {
      return l.find("'mover' left the world; stopped at its edge") != std::string::npos;
    }));
  }
  static bool Inside(Vector2 p) { return WithinWorld(p.x) && WithinWorld(p.y); }
};

TEST_F(WorldBoundsTest, ABodyDrivenOutOfTheWorldStopsAtItsEdgeWithOneWarning) {
  const struct {
    const char* what;
    void (*drive)(Rigidbody2D&);
  } cases[] = {
      {"placed far out",
       [](Rigidbody2D& rb) {
         rb.setPosition({0, 1e20f});
       }},
      {"moved far out",
       [](Rigidbody2D& rb) {
         rb.MovePosition({-1e30f, 0});
       }},
      {"its transform set far out",
       [](Rigidbody2D& rb) {
         rb.transform().setPosition({3e38f, 3e38f, 0});
       }},
      {"thrown hard",
       [](Rigidbody2D& rb) {
         rb.setVelocity({std::numeric_limits<float>::max(), 0});
       }},
      {"pushed hard",
       [](Rigidbody2D& rb) {
         rb.AddForce({0, 3e38f}, ForceMode::Impulse);
       }},
  };
  for (const auto& c : cases) {
    Rigidbody2D* rb = Body("mover", {0, 0});
    // The log is shared by all the cases, so each one counts only what it adds.
    const int before = Warnings();
    // The push is repeated before every one of the 300 steps, so a body held at the edge is driven
    // out again and again, yet may warn only once.
    for (int i = 0; i < 60 * 5; ++i) {
      c.drive(*rb);
      Step();
      // The result does not matter: the ray shows that the position the body reports can itself be
      // used in a query.
      physics.Raycast(rb->position(), {0, -1}, 10);
    }
    EXPECT_TRUE(Inside(rb->position())) << c.what << ": " << rb->position().x << ", " << rb->position().y;
    EXPECT_LE(std::abs(rb->velocity().x), kWorldLimit) << c.what;
    EXPECT_LE(std::abs(rb->velocity().y), kWorldLimit) << c.what;
    EXPECT_LE(Warnings() - before, 1) << c.what;
    // Removed so that the next case's body, made at the same origin, has nothing to collide with.
    world.DestroyImmediate(&rb->object());
  }
}

TEST_F(WorldBoundsTest, BodiesMadeOutsideTheWorldStartAtItsEdge) {
  // Both coordinates are out of range, one finite and one infinite, and together they give a
  // single warning.
  Rigidbody2D* rb = Body("mover", {1e20f, -std::numeric_limits<float>::infinity()});
  Step();
  EXPECT_TRUE(Inside(rb->position()));
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(WorldBoundsTest, QueriesFromFarOutsideFindNothing) {
  StaticBox("floor", {0, 0}, {10, 1});
  // Too far in y, too far in x, and not a number. From the first, a ray of 1e30 straight down
  // would cross the floor on paper, but must still find nothing.
  const Vector2 origins[] = {{0, 1e20f}, {1e7f, 0}, {0, std::nanf("")}};
  for (Vector2 o : origins) {
    EXPECT_FALSE(physics.Raycast(o, {0, -1}, 1e30f).hit);
    EXPECT_EQ(physics.OverlapPoint(o), nullptr);
    EXPECT_EQ(physics.OverlapCircle(o, 1), nullptr);
  }
  EXPECT_NE(physics.OverlapCircle({0, 0}, 1e30f), nullptr);  // a radius beyond the world is the world
  EXPECT_TRUE(physics.Raycast({0, 5}, {0, -1}, 10).hit);     // and near the world's middle they work
}

}  // namespace
}  // namespace bv::test
