/*
 * Checks how object transforms derive world poses from local ones through a parent, and how
 * readers learn that a pose may have changed. The pose tests build small parent and child pairs
 * and compare against numbers worked out by hand, with a small tolerance for float error. The
 * watcher tests arm a one-shot watch, make a write and count how often the watcher was told.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, ParentingKeepsOrSetsTheWorldPosition) {
  Log log;
  World world(log);
  auto* parent = world.CreateObject("p");
  parent->transform().setPosition({10, 5, 0});
  parent->transform().setLocalScale({2, 2, 1});
  auto* child = world.CreateObject("c");
  child->transform().setPosition({12, 5, 0});

  // Keeping the world pose means the local one is recomputed: the offset (2, 0) divided by the
  // parent's scale 2 gives local (1, 0), and the local scale must shrink to 0.5 for the world
  // scale to stay 1.
  child->SetParent(parent, true);
  ExpectNear(child->transform().position(), {12, 5, 0});
  ExpectNear(child->transform().localPosition(), {1, 0, 0});
  ExpectNear(child->transform().lossyScale(), {1, 1, 1});

  auto* other = world.CreateObject("o");
  other->transform().setLocalPosition({1, 1, 0});
  // Without keeping the world pose, the local (1, 1) is read in the parent's space: 10 + 1 * 2 =
  // 12 and 5 + 1 * 2 = 7.
  other->SetParent(parent, false);
  ExpectNear(other->transform().position(), {12, 7, 0});

  // The child's scaled offset (2, 0) turns by 90 degrees into (0, 2), so it lands at (10, 7) with
  // no write to the child itself.
  parent->transform().setEulerAngles({0, 0, 90});
  ExpectNear(child->transform().position(), {10, 7, 0});
  // Leaving the parent must bake its rotation into the child, or the child would snap back to
  // angle 0.
  child->SetParent(nullptr, true);
  ExpectNear(child->transform().position(), {10, 7, 0});
  ExpectNear(child->transform().eulerAngles(), {0, 0, 90});
}

// Counts the calls, so a test can tell a missed notice (0) from a repeated one (2).
struct CountingWatcher final : TransformWatcher {
  int told = 0;
  void OnWatchedWrite() override { ++told; }
};

// Readers keep what they derived while the counts hold, so every way of writing must count,
// also one that leaves the value as it was, and so must a move to another parent. A watcher
// that stopped polling must hear of each of them, once per watch.
TEST(TransformTest, EveryWriteAndNewParentCountsAsAChange) {
  Log log;
  World world(log);
  auto* parent = world.CreateObject("p");
  auto* child = world.CreateObject("c");
  Transform& t = child->transform();
  CountingWatcher watcher, parentWatcher;
  struct Case {
    const char* write;
    std::function<void()> apply;
  };
  // The last two cases depend on their order: the child starts without a parent, so it has to join
  // one before leaving it is a real change.
  const Case cases[] = {
      {"local position", [&] { t.setLocalPosition(t.localPosition()); }},
      {"local rotation", [&] { t.setLocalRotation(t.localRotation()); }},
      {"local euler angles",
       [&] {
         t.setLocalEulerAngles({0, 0, 10});
       }},
      {"local scale", [&] { t.setLocalScale(t.localScale()); }},
      {"position",
       [&] {
         t.setPosition({1, 2, 0});
       }},
      {"rotation", [&] { t.setRotation(t.rotation()); }},
      {"euler angles",
       [&] {
         t.setEulerAngles({0, 0, 20});
       }},
      {"translate",
       [&] {
         t.Translate({0, 0, 0});
       }},
      {"a new parent, world pose kept", [&] { child->SetParent(parent, true); }},
      {"no parent, local pose kept", [&] { child->SetParent(nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    const uint64_t before = t.changes();
    const uint64_t parentBefore = parent->transform().changes();
    // Both watchers serve all cases, so the counts start again each time. The parent's watch is
    // still pending from the case before, and arming it again with the same watcher must succeed.
    watcher.told = parentWatcher.told = 0;
    ASSERT_TRUE(t.WatchNextWrite(watcher));
    ASSERT_TRUE(parent->transform().WatchNextWrite(parentWatcher));
    c.apply();
    EXPECT_GT(t.changes(), before);
    EXPECT_EQ(parent->transform().changes(), parentBefore) << "a child's write is not its parent's";
    EXPECT_EQ(watcher.told, 1);
    EXPECT_EQ(parentWatcher.told, 0);
    // The same write again, without a new watch: the count must stay at 1.
    c.apply();
    EXPECT_EQ(watcher.told, 1) << "a watch is spent by the write it told of";
  }
}

// Besides writes, a watch hears of a change of its object's layer (what a reader derived may
// depend on it); one watcher at a time, and a watcher gone is told nothing.
TEST(TransformTest, WatchesHearOfLayerChangesAndOutliveTheirWatcher) {
  Log log;
  World world(log);
  Transform& t = world.CreateObject("o")->transform();
  CountingWatcher first;
  ASSERT_TRUE(t.WatchNextWrite(first));
  t.object().setLayer(0);
  EXPECT_EQ(first.told, 0) << "the layer it had";
  t.object().setLayer(3);
  EXPECT_EQ(first.told, 1);

  // This watch stays armed until the last write of the test. The refused second watcher and its
  // destruction must not disturb it.
  ASSERT_TRUE(t.WatchNextWrite(first));
  {
    CountingWatcher second;
    EXPECT_FALSE(t.WatchNextWrite(second)) << "taken by a live watcher";
    EXPECT_TRUE(t.WatchNextWrite(first)) << "the same watcher again";
  }
  auto gone = std::make_unique<CountingWatcher>();
  {
    Transform& other = world.CreateObject("other")->transform();
    ASSERT_TRUE(other.WatchNextWrite(*gone));
    gone.reset();
    other.setLocalPosition({1, 0, 0});  // tells nobody (a sanitizer build catches a call)
    CountingWatcher next;
    EXPECT_TRUE(other.WatchNextWrite(next)) << "a gone watcher holds nothing";
    other.setLocalPosition({2, 0, 0});
    EXPECT_EQ(next.told, 1);
  }
  // The watch on t was asked for twice by the same watcher, yet one write tells it once: 1 becomes
  // 2, not 3.
  t.setLocalPosition({1, 1, 0});
  EXPECT_EQ(first.told, 2);
}

TEST(TransformTest, EulerAnglesRoundTripIncludingTheHalfTurnAboutY) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 0, 45}, {0, 180, 0}, {0, 180, 30}, {30, 0, 0}, {10, 20, 30}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::FromEuler(e);
    // Rotations are compared rather than angles, since different angle triples can describe the
    // same rotation.
    Quaternion back = Quaternion::FromEuler(q.ToEuler());
    EXPECT_TRUE(q.ApproximatelyEquals(back)) << e.x << "," << e.y << "," << e.z;
  }
  // A half turn about y mirrors x.
  ExpectNear(Quaternion::FromEuler({0, 180, 0}).Rotate({1, 2, 0}), {-1, 2, 0});
  // Angles read back as positive turns here: -90 comes out as 270.
  ExpectNear(Quaternion::FromEuler({0, 0, -90}).ToEuler(), {0, 0, 270});
}

TEST(TransformTest, MirroredParentMirrorsChildren) {
  Log log;
  World world(log);
  auto* body = world.CreateObject("body");
  auto* hand = world.CreateObject("hand", body);
  hand->transform().setLocalPosition({0.5f, 1, 0});
  // A scale of -1 on x turns the hand's local 0.5 into -0.5 in the world, and the inverse has to
  // bring it back to 0.5.
  body->transform().setLocalScale({-1, 1, 1});
  ExpectNear(hand->transform().position(), {-0.5f, 1, 0});
  ExpectNear(body->transform().InverseTransformPoint({-0.5f, 1, 0}), {0.5f, 1, 0});
}

}  // namespace
}  // namespace bv
