/*
 * Checks ObjectPool, which makes a fixed number of hidden copies of a scene object in its first
 * frame and lends them out. SpawnObject returns the free copy with the lowest index, or null when
 * none is left, and each copy is hidden again after offTime. One pool at a time is the shared
 * Instance, so the tests must also mind which pool exists when another is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/pool/ObjectPool.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {
namespace {

class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    world.Provide(&library);
    original = world.CreateObject("Spark");
    // The child lets a test see that copies take the whole hierarchy and not just the root.
    world.CreateObject("Glow", original);
  }
  ObjectPool* MakePool(int count, float offTime) {
    SceneObject* o = world.CreateObject("Pool");
    world.BeginBatch();
    auto* p = o->AddComponent<ObjectPool>();
    p->objectToPool = original;
    p->poolCount = count;
    p->offTime = offTime;
    world.CommitBatch();
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  Log log;
  ContentLibrary library{BRENVOLT_SOURCE_CONTENT};
  // Declared after the library it is given a pointer to, so the world is destroyed first.
  World world{log};
  SceneObject* original = nullptr;
};

TEST_F(ObjectPoolTest, MakesHiddenCopiesAtStartAndRunsDryWhenAllAreOut) {
  ObjectPool* pool = MakePool(3, 1);
  EXPECT_TRUE(pool->object().children().empty());  // made before the first frame, not at creation
  Frames(1);
  const std::vector<SceneObject*> copies = pool->object().children();
  ASSERT_EQ(copies.size(), 3u);
  for (SceneObject* c : copies) {
    EXPECT_EQ(c->name(), "Spark");
    EXPECT_EQ(c->children().size(), 1u);
    EXPECT_FALSE(c->activeSelf());
  }

  for (SceneObject* c : copies) EXPECT_EQ(pool->SpawnObject(), c);
  EXPECT_EQ(pool->SpawnObject(), nullptr);
  // 0.9 s is still inside the 1 s offTime, so the pool stays dry; the next 0.2 s takes it past the
  // limit.
  Seconds(0.9);
  EXPECT_EQ(pool->SpawnObject(), nullptr);
  Seconds(0.2);
  for (SceneObject* c : copies) EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(pool->SpawnObject(), copies[0]);
  EXPECT_EQ(pool->object().children().size(), 3u);  // it never grows
}

TEST_F(ObjectPoolTest, HandsOutTheLowestFreeIndexFirst) {
  ObjectPool* pool = MakePool(3, 1);
  Frames(1);
  const std::vector<SceneObject*> copies = pool->object().children();
  EXPECT_EQ(pool->SpawnObject(), copies[0]);
  // Affects later spawns only: copy 0 is already out and keeps its 1 s, while 1 and 2 get 0.1 s.
  pool->offTime = 0.1f;
  EXPECT_EQ(pool->SpawnObject(), copies[1]);
  EXPECT_EQ(pool->SpawnObject(), copies[2]);
  Seconds(0.2);  // 1 and 2 are back long before 0
  EXPECT_EQ(pool->SpawnObject(), copies[1]);
  Seconds(1);
  // By now all three are back, and index 0 wins again although it was returned last.
  EXPECT_EQ(pool->SpawnObject(), copies[0]);
}

TEST_F(ObjectPoolTest, EmptyOrBrokenPoolsHandOutNothing) {
  struct Case {
    int count;
    bool hasOriginal;
    std::string message;  // empty: none expected
  };
  const std::vector<Case> cases = {
      {0, true, ""}, {-2, true, "poolCount -2 is negative"}, {3, false, "no objectToPool"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    LogCapture capture(log);
    ObjectPool* pool = MakePool(c.count, 1);
    // Has to happen before the first frame, which is when the copies are made.
    if (!c.hasOriginal) pool->objectToPool.reset();
    Frames(1);
    EXPECT_TRUE(pool->object().children().empty());
    EXPECT_EQ(pool->SpawnObject(), nullptr);
    bool found = c.message.empty();
    for (const std::string& line : capture.Lines()) found |= line.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.message;
    // Each case needs the previous pool gone, or its own would count as a second pool and remove
    // itself.
    world.DestroyImmediate(&pool->object());
  }
}

TEST_F(ObjectPoolTest, ASecondPoolRemovesItselfInItsFirstFrame) {
  ObjectPool* first = MakePool(2, 1);
  Frames(1);
  ObjectPool* second = MakePool(2, 1);
  // Kept as a Ref because the object disappears during the next frame, when a raw pointer could no
  // longer be checked.
  Ref<SceneObject> secondObject = &second->object();
  EXPECT_EQ(ObjectPool::Instance.get(), first);
  Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(ObjectPool::Instance.get(), first);
  EXPECT_EQ(first->object().children().size(), 2u);
  EXPECT_NE(first->SpawnObject(), nullptr);
}

}  // namespace
}  // namespace bv
