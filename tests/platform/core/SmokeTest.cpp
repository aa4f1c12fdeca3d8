/*
 * Runs one 1/60 s frame over a world holding a single described component and checks that its
 * Update ran exactly once, so that type registration, object creation and the frame loop work
 * together.
 */
#include <gtest/gtest.h>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {
class Counter : public bv::Component {
  BV_COMPONENT(Counter)
 public:
  int updates = 0;
  float speed = 1;
  void Update() override { ++updates; }
  void Ping() { ++updates; }
};
BV_DEFINE_COMPONENT(Counter)
void Counter::Describe(bv::TypeBuilder<Counter>& t) {
  t.Field("speed", &Counter::speed);
  t.Operation("Ping", &Counter::Ping);
}
}  // namespace

TEST(Smoke, Frame) {
  bv::Log log;
  bv::World w(log);
  auto* o = w.CreateObject("a");
  auto* c = o->AddComponent<Counter>();
  w.Frame(1.0 / 60);
  EXPECT_EQ(c->updates, 1);
}
