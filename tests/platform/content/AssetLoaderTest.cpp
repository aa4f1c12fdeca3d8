/*
 * Checks that files read on a loader's worker thread are delivered as callbacks on the main
 * thread, during a world frame or a direct Deliver call. The content library sits on top and turns
 * loaded documents into prefab trees that can be placed in a world. Tests that need a load caught
 * halfway block the worker with a gate; the others make the frame wait for completion, so results
 * do not depend on thread timing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/content/AssetLoader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/platform/content/ContentProbe.h"
#include "tests/platform/content/TempContent.h"

namespace bv {
namespace {

using test::ContentProbe;

// Holds the worker inside its read until the test opens it.
class Gate {
 public:
  // The returned reader captures this, so the gate has to outlive the loader using it; the tests
  // declare the gate first for that reason.
  AssetLoader::FileReader Reader() {
    return [this](const std::string& path, std::string& text, std::string& error) {
      std::unique_lock lock(mutex_);
      entered_ = true;
      // One condition variable serves two different conditions, entered and open, so every waiter
      // is woken and tests its own.
      changed_.notify_all();
      // Waiting releases the mutex, which lets the test thread get through WaitEntered and Open
      // meanwhile. Once open, the gate stays open and later reads pass straight through.
      changed_.wait(lock, [this] { return open_; });
      return JsonFile::ReadText(path, text, error);
    };
  }
  void WaitEntered() {
    std::unique_lock lock(mutex_);
    // Returns at once if the worker has already entered, so it does not matter which thread gets
    // here first.
    changed_.wait(lock, [this] { return entered_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false, open_ = false;
};

class AssetLoaderTest : public ::testing::Test {
 protected:
  test::TempContent files;
  Log log;
};

TEST_F(AssetLoaderTest, PrefabLoadCompletesOnTheMainThreadReadyToInstantiate) {
  files.Write("prefabs/Level.json",
              R"({"name": "Level", "components": [{"type": "ContentProbe", "settings": {"count": 4}}]})");
  Gate gate;
  AssetLoader loader(files.root(), gate.Reader());
  ContentLibrary library(files.root());
  World world(log);
  world.AddSystem(&loader);
  SceneObject* owner = world.CreateObject("Loader");
  auto* ownerProbe = owner->AddComponent<ContentProbe>();

  int calls = 0;
  std::thread::id calledOn;
  SceneObject* placed = nullptr;
  auto handle = library.LoadPrefabAsync(
      loader, "prefabs/Level.json",
      [&](AssetHandle& h, const PrefabRef& prefab) {
        ++calls;
        calledOn = std::this_thread::get_id();
        // A failed ASSERT leaves only this callback, not the test; placed then stays null and the
        // check after the frame stops the test.
        ASSERT_TRUE(h.succeeded()) << h.error();
        placed = library.Instantiate(world, prefab);
      },
      ownerProbe);

  // Without this the frame below might run before the worker had begun, and would not show that a
  // read in progress delivers nothing.
  gate.WaitEntered();
  world.Frame(1.0 / 60);  // still reading: nothing delivered
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(handle->status(), AssetStatus::Pending);

  gate.Open();
  // Makes the next frame wait for the load instead of racing the worker. It has to come after the
  // gate is opened, or the frame would wait for a read that cannot finish.
  loader.setWaitForCompletion(true);
  world.Frame(1.0 / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetComponent<ContentProbe>()->count, 4);
  // Another frame shows that a delivered load is not delivered again.
  world.Frame(1.0 / 60);
  EXPECT_EQ(calls, 1);
}

TEST_F(AssetLoaderTest, MissingOrMalformedFilesFailWithAMessage) {
  files.Write("levels/Broken.tmj", R"({"layers": [)");
  files.Write("prefabs/Odd.json", R"({"name": "Odd", "components": [{"type": "NoSuchType"}]})");
  AssetLoader loader(files.root());
  loader.setWaitForCompletion(true);
  ContentLibrary library(files.root());
  World world(log);
  world.AddSystem(&loader);

  struct Case {
    const char* path;
    bool asPrefab;
    const char* expected;
  } cases[] = {
      {"levels/Missing.tmj", false, "levels/Missing.tmj: file not found"},
      {"levels/Broken.tmj", false, "levels/Broken.tmj: malformed JSON: parse error at line 1"},
      {"prefabs/Missing.json", true, "prefabs/Missing.json: file not found"},
      {"prefabs/Odd.json", true, "content/prefabs/Odd.json: Odd/components/NoSuchType: unknown component type"},
  };
  // Sized before any load starts, since each callback writes to its own index. An entry whose
  // callback never ran stays empty and fails the search below.
  std::vector<std::string> errors(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto record = [&errors, i](AssetHandle& h) { errors[i] = h.succeeded() ? "succeeded" : h.error(); };
    if (cases[i].asPrefab)
      library.LoadPrefabAsync(loader, cases[i].path, [record](AssetHandle& h, const PrefabRef&) { record(h); });
    else
      loader.Load(cases[i].path, record);
  }
  // One frame is enough for all four loads, because the loader waits for completion.
  world.Frame(1.0 / 60);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NE(errors[i].find(cases[i].expected), std::string::npos) << cases[i].path << " gave: " << errors[i];
}

// A level is either kind of asset: the library reads a Tiled map where the path says ".tmj". Read
// again, an unchanged map is the same tree; with the library's memo the loader hands the very
// document read before, unparsed, and a changed file is still parsed and read anew.
TEST_F(AssetLoaderTest, LevelMapsLoadThroughTheSameCallAsPrefabsAndTheirErrorsFailTheLoad) {
  // The object's class names the prefab to place: "Probe" finds prefabs/Probe.json, while "Nope"
  // has no such file. The x value is in map pixels, with 32 to a tile.
  auto map = [](const char* objectClass, int x = 64) {
    return R"({"width": 10, "height": 5, "tilewidth": 32, "tileheight": 32, "orientation": "orthogonal",
        "layers": [{"name": "Objects", "type": "objectgroup", "objects": [{"id": 3, "type": ")" +
           std::string(objectClass) + R"(", "point": true, "x": )" + std::to_string(x) + R"(, "y": 32}]}]})";
  };
  files.Write("prefabs/Probe.json",
              R"({"name": "Probe", "components": [{"type": "ContentProbe", "settings": {"count": 2}}]})");
  files.Write("levels/bad.tmj", map("Nope"));
  for (bool memo : {false, true}) {
    SCOPED_TRACE(memo ? "with the library's memo" : "without a memo");
    // Written again on each pass, because the previous pass left the map with x at 96.
    files.Write("levels/good.tmj", map("Probe"));
    ContentLibrary library(files.root());  // outlives the loader that reads into its memo
    AssetLoader loader(files.root());
    loader.setWaitForCompletion(true);
    if (memo) loader.setMemo(&library.assetDocuments());
    World world(log);
    world.AddSystem(&loader);

    SceneObject* placed = nullptr;
    std::shared_ptr<const ObjectTree> placedTree;
    auto first = library.LoadPrefabAsync(loader, "levels/good.tmj", [&](AssetHandle& h, const PrefabRef& prefab) {
      ASSERT_TRUE(h.succeeded()) << h.error();
      placed = library.Instantiate(world, prefab);
      placedTree = prefab.tree();
    });
    // A failed load still calls back, with an empty prefab.
    auto bad = library.LoadPrefabAsync(loader, "levels/bad.tmj",
                                       [](AssetHandle&, const PrefabRef& prefab) { EXPECT_FALSE(prefab); });
    world.Frame(1.0 / 60);
    ASSERT_NE(placed, nullptr);
    // The root object takes its name from the map file, without folder or extension.
    EXPECT_EQ(placed->name(), "good");
    ASSERT_EQ(placed->children().size(), 1u);
    ASSERT_NE(placed->children()[0]->GetComponent<ContentProbe>(), nullptr);
    EXPECT_EQ(placed->children()[0]->GetComponent<ContentProbe>()->count, 2);
    EXPECT_EQ(bad->status(), AssetStatus::Failed);
    EXPECT_EQ(bad->error(), "content/levels/bad.tmj: object 3: class 'Nope': missing prefab file 'prefabs/Nope.json'");

    PrefabRef again, changed;
    auto second =
        library.LoadPrefabAsync(loader, "levels/good.tmj", [&](AssetHandle&, const PrefabRef& p) { again = p; });
    world.Frame(1.0 / 60);
    // The second load was already delivered by the frame above, so only the third can see this
    // change.
    files.Write("levels/good.tmj", map("Probe", 96));
    auto third =
        library.LoadPrefabAsync(loader, "levels/good.tmj", [&](AssetHandle&, const PrefabRef& p) { changed = p; });
    world.Frame(1.0 / 60);
    ASSERT_TRUE(again);
    ASSERT_TRUE(changed);
    // Holds on both passes: the tree is reused even without the memo, where the unchanged file was
    // parsed into a separate document.
    EXPECT_EQ(again.tree(), placedTree);
    EXPECT_NE(changed.tree(), placedTree);
    // The two loads share one document exactly when the memo is in use.
    EXPECT_EQ(second->sharedDocument() == first->sharedDocument(), memo);
    EXPECT_NE(third->sharedDocument(), first->sharedDocument());
    EXPECT_EQ(third->document()["layers"][0]["objects"][0]["x"], 96);
    SceneObject* moved = library.Instantiate(world, changed);
    ASSERT_NE(moved, nullptr);
    // Moving the object from x 64 to 96 is 32 pixels, one tile, which comes to one world unit.
    EXPECT_FLOAT_EQ(moved->children()[0]->transform().position().x - placed->children()[0]->transform().position().x,
                    1.f);
  }
}

TEST_F(AssetLoaderTest, WorldAndLoaderCanGoWhileALoadIsInFlight) {
  files.Write("levels/Level.tmj", R"({"width": 10})");
  Gate gate;
  AssetLoader loader(files.root(), gate.Reader());
  int calls = 0;
  {
    // The inner scope destroys the world and the owner while the worker is still held in its read;
    // the loader outlives both.
    World world(log);
    world.AddSystem(&loader);
    auto* owner = world.CreateObject("LevelLoader")->AddComponent<ContentProbe>();
    loader.Load(
        "levels/Level.tmj", [&calls, owner](AssetHandle&) { calls += owner->count + 1; }, owner);
    gate.WaitEntered();
  }
  gate.Open();
  // With the world gone no frame can deliver, so the test calls the loader directly.
  loader.Deliver(/*wait=*/true);  // its owner went with the world: dropped, never called
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loader.pendingCount(), 0u);

  // The loader itself may also go mid-read: it waits for the read and drops the result.
  Gate second;
  auto loader2 = std::make_unique<AssetLoader>(files.root(), second.Reader());
  loader2->Load("levels/Level.tmj", [&calls](AssetHandle&) { ++calls; });
  second.WaitEntered();
  // Destroying the loader blocks this thread until the read ends, so another thread has to open
  // the gate. The short sleep gives the destructor time to start waiting first.
  std::thread opener([&second] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    second.Open();
  });
  loader2.reset();
  // Joined before the thread object and the gate it refers to go out of scope; destroying a thread
  // that is still joinable ends the program.
  opener.join();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace bv
