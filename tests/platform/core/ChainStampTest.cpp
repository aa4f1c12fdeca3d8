/*
 * Exercises ChainStamp, which remembers a transform and its ancestors so a reader can tell whether
 * anything in that chain has changed since. Keep records the chain, Holds asks about all of it,
 * ParentsHold leaves out the transform itself, KeepOwn takes in that transform's own writes, and
 * Forget drops everything. The answers rest on the transforms' change counts, so one test covers
 * the effect of different changes, one the uniqueness of the counts, and one the depth limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/ChainStamp.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {
namespace {

// A three-level chain (root > middle > leaf) kept from the leaf, and every kind of change that
// must or must not spoil it, seen by both questions a reader asks.
TEST(ChainStampTest, HoldsUntilTheChainChangesAndParentsHoldPastOwnWrites) {
  Log log;
  World world(log);
  SceneObject* root = world.CreateObject("root");
  SceneObject* middle = world.CreateObject("middle", root);
  SceneObject* leaf = world.CreateObject("leaf", middle);
  SceneObject* other = world.CreateObject("other");
  struct Case {
    const char* change;
    std::function<void()> apply;
    // holds is the expected answer for the whole chain, parentsHold for the part above the leaf;
    // holds without parentsHold cannot occur, as the parents are part of the chain.
    bool holds, parentsHold;
  };
  const Case cases[] = {
      {"nothing", [] {}, true, true},
      {"an unrelated transform written",
       [&] {
         other->transform().setLocalPosition({1, 0, 0});
       },
       true, true},
      {"a child of the leaf written",
       [&] {
         world.CreateObject("below", leaf)->transform().setLocalPosition({1, 0, 0});
       },
       true, true},
      {"the leaf written with its own value",
       [&] {
         leaf->transform().setLocalScale({1, 1, 1});
       },
       false, true},
      {"the leaf rotated",
       [&] {
         leaf->transform().setLocalEulerAngles({0, 0, 30});
       },
       false, true},
      {"the middle written",
       [&] {
         middle->transform().setLocalPosition({0, 2, 0});
       },
       false, false},
      {"the root written",
       [&] {
         root->transform().setLocalScale({2, 2, 1});
       },
       false, false},
      {"the leaf moved to another parent", [&] { leaf->SetParent(other); }, false, false},
      {"the leaf moved to the root, local pose kept", [&] { leaf->SetParent(nullptr, false); }, false, false},
      {"the middle moved to another parent", [&] { middle->SetParent(other); }, false, false},
      {"the root moved under another", [&] { root->SetParent(other, false); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Earlier cases leave the objects reparented, so the chain is rebuilt before each one. Poses
    // they wrote stay, which does not matter because the stamp is kept afterwards and answers only
    // for later changes.
    leaf->SetParent(middle, false);
    middle->SetParent(root, false);
    root->SetParent(nullptr, false);
    ChainStamp stamp;
    EXPECT_FALSE(stamp.Holds()) << "nothing kept yet";
    ASSERT_TRUE(stamp.Keep(leaf->transform()));
    ASSERT_EQ(stamp.depth(), 3);
    EXPECT_EQ(&stamp.level(0), &leaf->transform());
    EXPECT_EQ(&stamp.level(2), &root->transform());
    c.apply();
    EXPECT_EQ(stamp.Holds(), c.holds);
    EXPECT_EQ(stamp.ParentsHold(), c.parentsHold);
    // KeepOwn is tried only where the ancestors still hold, as it takes in the leaf's writes
    // alone.
    if (c.parentsHold) {
      stamp.KeepOwn();
      EXPECT_TRUE(stamp.Holds()) << "the leaf's writes taken in";
    }
    stamp.Forget();
    EXPECT_FALSE(stamp.Holds());
    EXPECT_FALSE(stamp.ParentsHold());
  }
}

// A parent destroyed and another made, perhaps at its address: the kept chain must not take the
// newcomer for the parent it kept, so no transform ever shows a count another showed.
TEST(ChainStampTest, ATransformMadeAfterAnotherIsGoneNeverShowsItsCounts) {
  Log log;
  World world(log);
  std::vector<uint64_t> shown;
  for (int made = 0; made < 4; ++made) {
    SceneObject* object = world.CreateObject("parent");
    for (int write = 0; write < 3; ++write) {
      // Read before each write, so three counts are noted per object: twelve in all, each of which
      // must be new.
      const uint64_t count = object->transform().changes();
      EXPECT_EQ(std::count(shown.begin(), shown.end(), count), 0) << "object " << made << ", write " << write;
      shown.push_back(count);
      object->transform().setLocalPosition({1, 0, 0});
    }
    world.DestroyImmediate(object);
  }
}

TEST(ChainStampTest, KeepsChainsUpToItsDepthOnly) {
  Log log;
  World world(log);
  SceneObject* root = world.CreateObject("0");
  SceneObject* at = root;
  for (int levels = 1; levels <= ChainStamp::kLevels + 1; ++levels) {
    SCOPED_TRACE(levels);
    ChainStamp stamp;
    // Gives the stamp a valid chain first, so the failing Keep at kLevels + 1 has something to
    // forget.
    ASSERT_TRUE(stamp.Keep(root->transform()));
    const bool keeps = levels <= ChainStamp::kLevels;
    EXPECT_EQ(stamp.Keep(at->transform()), keeps);
    EXPECT_EQ(stamp.Holds(), keeps) << "a chain too deep forgets the one kept before";
    EXPECT_EQ(stamp.ParentsHold(), keeps);
    EXPECT_EQ(stamp.depth(), keeps ? levels : 0);
    // KeepOwn must not revive a stamp that a failed Keep has emptied.
    stamp.KeepOwn();
    EXPECT_EQ(stamp.Holds(), keeps);
    at = world.CreateObject("child", at);
  }
}

}  // namespace
}  // namespace bv
