/*
 * Runs ObjectPoolController on real effect prefabs and checks how effects are handed out, timed,
 * returned and reused. Spawn takes an idle effect or makes one, places it and starts a timer that
 * hides it and puts it back; an effect can also return itself early through Despawn. The tests
 * step the world at 60 frames a second, then compare pointers to see reuse and count scene objects
 * to see creation. The last tests run the pools prefab with its manager, and check that reused
 * effects replay from the start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/pool/InvalidOperationError.h"
#include "game/pool/ObjectPoolController.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/pool/PoolObjectType.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {
namespace {

constexpr const char* kSparkle = "prefabs/effects/CoinSparkle.json";

// Counts the object itself and everything below it, hidden or not. Idle pooled effects therefore
// stay in the total, and a rise means that something new was made.
int CountObjects(const SceneObject& o) {
  int n = 1;
  for (const SceneObject* c : o.children()) n += CountObjects(*c);
  return n;
}

// Over the shipped effect prefabs, with the animation system so their clips play.
class ObjectPoolControllerTest : public ::testing::Test {
 protected:
  ObjectPoolControllerTest() {
    world.Provide(&library);
    world.AddSystem(&animation);
    world.Provide(&sprites);
    world.Provide(&animations);
  }
  // The batch delays the controller's start until its settings are in place. An empty prefab path
  // leaves the prefab unset, which the bad settings test relies on.
  ObjectPoolController* MakeController(int maxCount, float timeToDespawn, const std::string& prefab = kSparkle) {
    SceneObject* o = world.CreateObject("Effects");
    world.BeginBatch();
    auto* c = o->AddComponent<ObjectPoolController>();
    if (!prefab.empty()) c->poolObjectTypePrefab = library.LoadPrefab(prefab);
    c->initialCount = 2;
    c->maxCount = maxCount;
    c->timeToDespawn = timeToDespawn;
    world.CommitBatch();
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60);
  }
  // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the product lands
  // just under a whole number.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Walks every root, because spawned effects sit at the top level and not under their controller.
  int ObjectCount() const {
    int n = 0;
    for (const SceneObject* r : world.roots()) n += CountObjects(*r);
    return n;
  }

  Log log;
  ContentLibrary library{BRENVOLT_SOURCE_CONTENT};
  SpriteLibrary sprites;
  AnimationLibrary animations;
  Animation animation;
  World world{log};  // after its systems, which it calls while it goes
};

TEST_F(ObjectPoolControllerTest, FirstSpawnCreatesAndLaterSpawnsReuse) {
  ObjectPoolController* pool = MakeController(5, 0.5f);
  const int before = ObjectCount();
  PoolObjectType* first = pool->Spawn({3, 1, 0});
  ASSERT_NE(first, nullptr);
  // The count rises although initialCount is 2, so no effects were made ahead of the first
  // request.
  EXPECT_GT(ObjectCount(), before);
  EXPECT_EQ(first->object().parent(), nullptr);  // top level, not under the controller
  EXPECT_TRUE(first->object().activeInHierarchy());
  EXPECT_EQ(first->transform().position(), (Vector3{3, 1, 0}));

  Seconds(0.45);
  EXPECT_TRUE(first->object().activeSelf());
  // The first wait is 27 frames, 0.45 s; six more make 0.55 s, just past the 0.5 s timer.
  Seconds(0.1);
  EXPECT_FALSE(first->object().activeSelf());

  const int made = ObjectCount();
  EXPECT_EQ(pool->Spawn({-2, 0, 0}), first);
  EXPECT_TRUE(first->object().activeSelf());
  EXPECT_EQ(first->transform().position(), (Vector3{-2, 0, 0}));
  EXPECT_EQ(ObjectCount(), made);
}

TEST_F(ObjectPoolControllerTest, QuickSpawnsAreDistinctAndTheLastReturnedComesOutFirst) {
  ObjectPoolController* pool = MakeController(5, 0.5f);
  PoolObjectType* a = pool->Spawn({0, 0, 0});
  // The delay is taken when an effect is spawned, so a keeps its 0.5 s and only b gets 0.2 s. At
  // 0.3 s b alone is back, and at 0.6 s both are.
  pool->timeToDespawn = 0.2f;  // b goes back first, a last
  PoolObjectType* b = pool->Spawn({1, 0, 0});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  Seconds(0.3);
  EXPECT_FALSE(b->object().activeSelf());
  EXPECT_TRUE(a->object().activeSelf());
  Seconds(0.3);
  EXPECT_FALSE(a->object().activeSelf());
  // The pool works as a stack: a was returned last, so it comes out before b.
  EXPECT_EQ(pool->Spawn({0, 0, 0}), a);
  EXPECT_EQ(pool->Spawn({0, 0, 0}), b);
}

TEST_F(ObjectPoolControllerTest, ReturnsBeyondMaxCountAreDestroyed) {
  ObjectPoolController* pool = MakeController(1, 0.2f);
  // A Ref reads as empty once its object is destroyed, so b can be tested afterwards; a raw
  // pointer would dangle.
  Ref<PoolObjectType> a = pool->Spawn({0, 0, 0});
  // maxCount limits the idle effects kept, not those in use: two may be out at once with a limit
  // of 1, and the surplus is destroyed on return.
  Ref<PoolObjectType> b = pool->Spawn({0, 0, 0});  // same timer: returned after a
  Seconds(0.3);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->object().activeSelf());
  EXPECT_FALSE(b);
  EXPECT_EQ(pool->Spawn({0, 0, 0}), a.get());
}

TEST_F(ObjectPoolControllerTest, ZeroTimeToDespawnReturnsOnTheNextFrame) {
  ObjectPoolController* pool = MakeController(5, 0);
  PoolObjectType* e = pool->Spawn({0, 0, 0});
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->object().activeSelf());
  // Even with no delay the return waits for a frame, so the caller can still use the effect it has
  // just been given.
  Frames(1);
  EXPECT_FALSE(e->object().activeSelf());
}

TEST_F(ObjectPoolControllerTest, UseBeforeInitPoolRaisesInvalidOperation) {
  SceneObject* o = world.CreateObject("Effects");
  o->SetActive(false);  // never enabled: no pool yet
  auto* pool = o->AddComponent<ObjectPoolController>();
  const std::vector<std::function<void()>> uses = {
      [&] { pool->Get(); },
      [&] { pool->Release(nullptr); },
      [&] {
        pool->Spawn({0, 0, 0});
      },
  };
  for (size_t i = 0; i < uses.size(); ++i) {
    try {
      uses[i]();
      // Reached only when the call returned normally, which would mean that it ran without a pool.
      ADD_FAILURE() << "use " << i << " did not throw";
    } catch (const InvalidOperationError& e) {
      EXPECT_STREQ(e.what(), "You need to call InitPool before using it.") << i;
    }
  }
}

TEST_F(ObjectPoolControllerTest, ReEnablingStartsAFreshPool) {
  ObjectPoolController* pool = MakeController(5, 0.1f);
  Ref<PoolObjectType> old = pool->Spawn({0, 0, 0});
  // Long enough for the 0.1 s timer to put the effect back, so the old pool holds it idle when the
  // controller is switched off.
  Seconds(0.2);
  pool->setEnabled(false);
  pool->setEnabled(true);
  PoolObjectType* fresh = pool->Spawn({0, 0, 0});
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old.get());
  ASSERT_TRUE(old);  // the dropped pool's idle effect stays in the scene, hidden
  EXPECT_FALSE(old->object().activeSelf());
}

TEST_F(ObjectPoolControllerTest, EffectsReturnThemselvesAndSecondReturnsAreRefused) {
  ObjectPoolController* pool = MakeController(5, 0.2f);
  LogCapture capture(log);
  PoolObjectType* a = pool->Spawn({0, 0, 0});
  // An early return does not cancel the pending timer, so a second return of the same effect
  // follows.
  a->Despawn();
  EXPECT_FALSE(a->object().activeSelf());
  Seconds(0.3);  // the timer returns it again: the check refuses it
  bool reported = false;
  for (const std::string& line : capture.Lines()) reported |= line.find("already in the pool") != std::string::npos;
  EXPECT_TRUE(reported);
  // Had the second return been accepted, the pool would hold one effect twice and hand it to both
  // of these calls.
  EXPECT_NE(pool->Spawn({0, 0, 0}), pool->Spawn({0, 0, 0}));

  // An effect nobody handed out has nowhere to go.
  SceneObject* loose = world.CreateObject("Loose");
  // It came from no pool, so Despawn leaves it active instead of hiding it.
  loose->AddComponent<PoolObjectType>()->Despawn();
  EXPECT_TRUE(loose->activeSelf());
}

TEST_F(ObjectPoolControllerTest, BadSettingsAreReportedNotFatal) {
  struct Case {
    std::string prefab;
    int maxCount;
    bool spawns;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", 5, false, "no prefab to copy"},
      {"prefabs/SampleDrop.json", 5, false, "has no PoolObjectType on its root"},
      {kSparkle, 0, true, "maxCount 0 is less than 1; keeping 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab + " / " + std::to_string(c.maxCount));
    // Capturing has to begin before the controller is made, so that messages logged during its
    // creation are caught too.
    LogCapture capture(log);
    ObjectPoolController* pool = MakeController(c.maxCount, 0.1f, c.prefab);
    const int before = ObjectCount();
    EXPECT_EQ(pool->Spawn({0, 0, 0}) != nullptr, c.spawns);
    Frames(1);
    if (!c.spawns) {
      // A refused spawn must not leave a stray copy behind in the scene.
      EXPECT_EQ(ObjectCount(), before);
    }
    bool found = false;
    for (const std::string& line : capture.Lines()) found |= line.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.message;
  }
}

// The prefab a Game scene instances: manager, both controllers, both effects.
TEST_F(ObjectPoolControllerTest, ScenePoolsServeBothEffectsWithoutNewObjectsInSteadyPlay) {
  std::string error;
  SceneObject* pools = library.Instantiate(world, "prefabs/ObjectPools.json", nullptr, std::nullopt, &error);
  ASSERT_NE(pools, nullptr) << error;
  ObjectPoolManager* manager = ObjectPoolManager::Instance.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->coinEffectController);
  ASSERT_TRUE(manager->dustEffectController);

  // A second copy removes itself, controllers and all, within the frame.
  SceneObject* again = library.Instantiate(world, "prefabs/ObjectPools.json", nullptr, std::nullopt, &error);
  ASSERT_NE(again, nullptr) << error;
  // Taken before the frame runs, while the second manager still exists; the Ref then shows whether
  // its controller went with it.
  Ref<ObjectPoolController> secondCoin = again->GetComponent<ObjectPoolManager>()->coinEffectController;
  Frames(1);
  EXPECT_FALSE(secondCoin);
  EXPECT_EQ(ObjectPoolManager::Instance.get(), manager);

  auto play = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      // Every 6th frame gives 10 sparkles a second and every 15th gives 4 puffs of dust, so
      // effects overlap and several are out at once.
      if (i % 6 == 0) manager->coinEffectController->Spawn({static_cast<float>(i % 7), 0, 0});
      if (i % 15 == 0) manager->dustEffectController->Spawn({0, -1, 0});
      Frames(1);
    }
  };
  play(1);  // warm up: the pools fill to what this rate keeps out at once
  const int warm = ObjectCount();
  play(3);
  // Three seconds ask for 30 sparkles and 12 puffs; if returns were not reused, the count would
  // climb with them.
  EXPECT_EQ(ObjectCount(), warm);
}

// A pooled effect plays from its first frame on every hand-out, not from where the last one ended.
TEST_F(ObjectPoolControllerTest, EffectContentRestartsOnEveryHandOut) {
  struct Case {
    std::string prefab;
    std::string child;
    std::string firstSprite, lastSprite;
  };
  const std::vector<Case> cases = {
      {kSparkle, "Glint", "sprites/effects/sparkle_0.svg", "sprites/effects/sparkle_2.svg"},
      {"prefabs/effects/Dust.json", "Middle", "sprites/effects/dust_0.svg", "sprites/effects/dust_2.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    // The 0.6 s delay outlasts the look at the end state, about 0.52 s in, and is over by the
    // check at about 0.72 s.
    ObjectPoolController* pool = MakeController(5, 0.6f, c.prefab);
    PoolObjectType* e = pool->Spawn({0, 0, 0});
    ASSERT_NE(e, nullptr);
    SceneObject* part = e->object().Find(c.child);
    ASSERT_NE(part, nullptr);
    auto* sprite = part->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    Frames(1);
    // Taken one frame into the clip, so that it matches the moment of the second reading after the
    // reuse.
    const Vector3 startScale = part->transform().localScale();
    EXPECT_EQ(sprite->sprite->path(), c.firstSprite);
    EXPECT_GT(sprite->color.a, 0.85f);

    Seconds(0.5);  // played out: last picture, faded away
    EXPECT_EQ(sprite->sprite->path(), c.lastSprite);
    EXPECT_LT(sprite->color.a, 0.05f);
    Seconds(0.2);
    ASSERT_FALSE(e->object().activeSelf());

    // It must be the same instance: a new copy would start from its first picture anyway and prove
    // nothing.
    ASSERT_EQ(pool->Spawn({0, 0, 0}), e);
    Frames(1);
    EXPECT_EQ(sprite->sprite->path(), c.firstSprite);
    EXPECT_GT(sprite->color.a, 0.85f);
    EXPECT_NEAR(part->transform().localScale().x, startScale.x, 1e-4f);
  }
}

}  // namespace
}  // namespace bv
