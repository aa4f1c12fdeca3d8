#include <gtest/gtest.h>

#include "platform/content/AssetLoader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {
namespace {

// The shipped sample scene, wired the way the app wires content, run for two seconds.
TEST(SampleScene, RunsRoutinesDelayedCallsAndPrefabCopies) {
  Log log;
  ContentLibrary library(BRENVOLT_SOURCE_CONTENT);
  AssetLoader assets(BRENVOLT_SOURCE_CONTENT);
  ContentSceneLoader scenes(library);
  World world(log);  // after its systems, which it calls while it goes
  ASSERT_EQ(scenes.error(), "");
  ASSERT_FALSE(scenes.BuildScenes().empty());
  world.AddSystem(&assets);
  world.Provide(&library);
  world.SetSceneLoader(&scenes);
  LogCapture capture(log);

  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("Sample", &error)) << error;
  for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);

  // Within a frame, routines resume before delayed calls are made.
  std::vector<std::string> expected = {"blink off",    "blink on",  "spawned 1", "blink off",   "blink on",
                                       "blinker done", "spawned 2", "spawned 3", "spawner done"};
  EXPECT_EQ(capture.Lines(), expected);
  // The hand-placed drop expired (0.75 s) and so did the first spawned one (1.2 s after 0.5 s).
  EXPECT_EQ(world.FindObject("PlacedDrop"), nullptr);
  int drops = 0;
  for (SceneObject* r : world.roots()) drops += r->name() == "Drop";
  EXPECT_EQ(drops, 2);
}

}  // namespace
}  // namespace bv
