// A steady-state physics step allocates nothing.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestWorld.h"
#include "tests/support/AllocationCounter.h"

namespace bv::test {
namespace {

class CountContacts : public Component {
  BV_COMPONENT(CountContacts)

 public:
  int stays = 0, enters = 0, hits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnCollisionEnter(const Collision&) override { ++hits; }
};
BV_DEFINE_COMPONENT(CountContacts)
void CountContacts::Describe(TypeBuilder<CountContacts>&) {}

TEST(PhysicsAllocation, SteadyStateStepAllocatesNothing) {
  // Without a working counter the zero below would prove nothing, so the test skips instead of
  // passing.
  if (!AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  PhysicsTestWorld s;
  s.StaticBox("floor", {0, -0.5f}, {60, 1});
  s.StaticBox("wall", {30, 2}, {1, 4});
  // Centres run from x = -25 to 22.5; the undersides at y = 2.5 clear the zone's top at y = 2.
  for (int i = 0; i < 20; ++i) s.StaticBox("block", {-25.f + 2.5f * static_cast<float>(i), 3}, {1, 1});
  BoxCollider2D* zone = s.StaticBox("zone", {0, 1}, {40, 2});
  zone->isTrigger = true;
  // StaticBox has already committed the collider, so a trigger flag set afterwards needs a
  // Refresh.
  zone->Refresh();
  Rigidbody2D* player = s.Body<CapsuleCollider2D>("player", {0, 0.5f}, BodyType::Dynamic, 1);
  auto* counts = player->object().AddComponent<CountContacts>();
  Rigidbody2D* crate = s.Body("crate", {-5, 0.5f}, BodyType::Dynamic, 1);
  Rigidbody2D* lift = s.Body("lift", {10, 2}, BodyType::Kinematic);

  Collider* found[8];
  auto step = [&](int i) {
    // Turns every 50 steps: at speed 4 and 0.02 s a step the player covers about 4 units each way,
    // well inside the zone's x = -20 to 20.
    float dir = (i / 50) % 2 == 0 ? 1.f : -1.f;
    player->setVelocity({4 * dir, player->velocity().y});
    Vector3 scale = player->transform().localScale();
    player->transform().setLocalScale({dir, scale.y, scale.z});
    lift->transform().Translate({0, 0.02f * dir, 0});
    s.physics.Raycast(player->position(), {0, -1}, 0.2f, s.world.layers().GetMask({"Ground"}));
    s.physics.Raycast(player->position() + Vector2{0, 1}, {dir, 0}, 0.4f);
    s.physics.OverlapCircleAll(player->position(), 1, found);
    (void)crate->velocity();
    s.Step();
  };
  for (int i = 0; i < 60; ++i) step(i);  // settle: contacts made, buffers at size
  ASSERT_GT(counts->stays, 0);

  {
    AllocationCounter counter;
    // Step numbers carry on from 60, so the counted stretch takes in the turns at 100, 150, 200
    // and 250.
    for (int i = 60; i < 260; ++i) step(i);
    EXPECT_EQ(counter.count(), 0u);
  }
  // The total includes the settling steps; a run whose trigger contact died early would fall
  // short.
  EXPECT_GT(counts->stays, 200);
}

}  // namespace
}  // namespace bv::test
