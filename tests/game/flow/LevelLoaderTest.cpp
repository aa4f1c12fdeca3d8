/*
 * Covers how a level is chosen and then loaded into the scene. The first tests call ChooseLevel
 * directly with a fake draw, or build scenes over prepared progress and read levelToLoad. The
 * later ones load real JSON from an in-memory file map through AssetLoader, and follow the level
 * from the log lines to its hand-over to the GameManager and the player's start at the portal.
 * Stored progress, static flags and launch options are read while the scene is built, so they must
 * be set before Build.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/flow/LevelLoader.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Preferences.h"
#include "game/level/PortalStart.h"
#include "platform/content/AssetHandle.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentLibrary.h"
#include "tests/game/flow/FlowTestScene.h"

namespace bv {
namespace {

using test::FlowTestScene;

constexpr int kDrawn = -99;  // what the test draw returns, so a draw is visible in the result

TEST(LevelLoaderTest, ChoosesTheLevelFromTheStoredProgress) {
  // Level counts the finished levels and current is the index to play, so the two are valid
  // together when 0 <= current <= level. When level reaches count there is no next level, and a
  // draw takes over.
  struct Case {
    const char* what;
    int level, current, count;
    bool restart;
    int expect;         // kDrawn: the random branch
    bool expectStored;  // the choice becomes "CurrentLevel"
  };
  // Below the count a valid current is loaded as it is: level 3, current 1 of 5 gives 1. At or
  // past the count only a restart with current in 0 to count - 1 keeps it: 5, 3 with restart gives
  // 3, while 7, 9 draws. With a single level there is nothing to draw from 1 up, so index 0 is
  // loaded and stored.
  const Case cases[] = {
      {"fresh progress", 0, 0, 5, false, 0, false},
      {"normal progress clears a stale restart flag", 2, 2, 5, true, 2, false},
      {"replay of an earlier level", 3, 1, 5, false, 1, false},
      {"all levels finished draws", 5, 5, 5, false, kDrawn, true},
      {"restart after all levels replays the drawn level", 5, 3, 5, true, 3, false},
      {"a level picked after all levels is replaced by a draw", 5, 2, 5, false, kDrawn, true},
      {"current above level is inconsistent", 1, 3, 5, false, kDrawn, true},
      {"negative current is inconsistent", 2, -1, 5, false, kDrawn, true},
      {"negative level and current", -3, -3, 5, false, kDrawn, true},
      {"restart with a negative current draws", 5, -1, 5, true, kDrawn, true},
      {"restart with a current past the levels draws", 7, 9, 5, true, kDrawn, true},
      {"single level, fresh", 0, 0, 1, false, 0, false},
      {"single level finished loads index 0", 1, 1, 1, false, 0, true},
      {"single level, inconsistent", 0, 4, 1, true, 0, true},
  };
  for (const Case& c : cases) {
    // ChooseLevel takes the flag by reference and clears it whichever way it decides, so each case
    // works on its own copy.
    bool restart = c.restart;
    int drawMin = 0, drawMax = 0;
    // The draw is passed in, so the test can record its bounds. The upper bound is exclusive: for
    // 5 levels the range is 1 and 5, which means indices 1 to 4.
    const auto choice = LevelLoader::ChooseLevel(c.level, c.current, c.count, restart, [&](int lo, int hi) {
      drawMin = lo;
      drawMax = hi;
      return kDrawn;
    });
    EXPECT_EQ(choice.levelToLoad, c.expect) << c.what;
    EXPECT_EQ(choice.storeAsCurrent, c.expectStored) << c.what;
    EXPECT_FALSE(restart) << c.what;
    // The bounds are only meaningful when the draw ran; on the other paths they keep their initial
    // 0.
    if (c.expect == kDrawn) {
      EXPECT_EQ(drawMin, 1) << c.what;  // index 0 is never drawn
      EXPECT_EQ(drawMax, c.count) << c.what;
    }
  }
}

TEST(LevelLoaderTest, AfterTheLastLevelEachSceneDrawsStoresAndARestartReplaysIt) {
  std::set<int> seen;
  // Four levels leave indices 1 to 3 to draw. With an even draw, 40 tries would miss a given one
  // with a chance of (2/3)^40, about one in ten million, and the seeds are fixed.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    int drawn = -1;
    {
      FlowTestScene scene({"a", "b", "c", "d"}, seed);
      // Written before Build, because the loader chooses as the batch commits. That is why
      // levelToLoad can be checked without running a frame.
      Preferences::SetLevel(*scene.world, 4);
      Preferences::SetCurrentLevel(*scene.world, 4);
      Preferences::SetLevelNumber(*scene.world, 17);
      scene.Build();
      drawn = scene.loader->levelToLoad;
      EXPECT_GE(drawn, 1);
      EXPECT_LE(drawn, 3);
      EXPECT_EQ(Preferences::CurrentLevel(*scene.world), drawn);
      EXPECT_EQ(scene.loader->levelNumber, 17);
      seen.insert(drawn);
      // The restart button, then the next Game scene in the same store.
      Static::isRestartLevel = true;
      // The new world shares the store but has another seed, so a loader that drew again would
      // land on a different level for some of the seeds. The pointers in scene refer to the old
      // world until Build sets them again.
      scene.NewWorld(seed + 1000);
      scene.Build();
      EXPECT_EQ(scene.loader->levelToLoad, drawn);
      EXPECT_FALSE(Static::isRestartLevel);
    }
  }
  // Indices 1, 2 and 3 have all come up; the checks in the loop rule out 0.
  EXPECT_EQ(seen.size(), 3u);
}

TEST(LevelLoaderTest, ALevelPickedInLevelSelectionIsPlayedEvenAfterAllLevels) {
  // Index 0 is included because a draw cannot give it: if it loads, the pick was honoured.
  for (int picked : {0, 2, 3}) {
    FlowTestScene scene({"a", "b", "c", "d"}, 7);
    Preferences::SetLevel(*scene.world, 4);  // every level finished: PLAY would draw
    Preferences::SetCurrentLevel(*scene.world, picked);
    // Without this flag the same progress would count as finished and lead to a draw. The loader
    // clears it, so the pick holds for one scene only.
    Static::isLevelSelected = true;
    scene.Build();
    EXPECT_EQ(scene.loader->levelToLoad, picked);
    EXPECT_FALSE(Static::isLevelSelected);
    EXPECT_FALSE(Static::isRestartLevel);
  }
  // A pick the levels cannot address (a stored value from outside) falls back to the draw.
  FlowTestScene scene({"a", "b", "c", "d"}, 7);
  Preferences::SetLevel(*scene.world, 4);
  // Four levels have indices 0 to 3, so 9 is out of range and the draw applies despite the flag.
  Preferences::SetCurrentLevel(*scene.world, 9);
  Static::isLevelSelected = true;
  scene.Build();
  EXPECT_GE(scene.loader->levelToLoad, 1);
  EXPECT_LE(scene.loader->levelToLoad, 3);
}

// A level file set served from memory, loaded through the real asynchronous loader.
class LevelLoadTest : public ::testing::Test {
 protected:
  // The first file is a complete level whose portal names its point by path. The second parses as
  // JSON but names a component type that does not exist, so it fails later than a missing file
  // does.
  void SetUp() override {
    files["levels/one.json"] = R"({"name": "LevelOne", "position": [1, 0],
        "components": [{"type": "LevelManager"}],
        "children": [
          {"name": "Point", "position": [3, 4]},
          {"name": "Start", "components": [{"type": "PortalStart", "settings": {"portalPoint": "LevelOne/Point"}}]}
        ]})";
    files["levels/broken.json"] = R"({"name": "Broken", "components": [{"type": "NoSuchThing"}]})";
    loader.setWaitForCompletion(true);
  }
  // The loader and the content library must be in the world before Build, since the level is
  // requested when the components wake. The frames afterwards let the asynchronous load finish and
  // its result reach the scene.
  void Start(std::vector<std::string> levels) {
    scene = std::make_unique<FlowTestScene>(std::move(levels));
    scene->world->AddSystem(&loader);
    scene->world->Provide(&content);
    scene->Build();
    scene->Frames(3);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    // Keeps the loading and event lines in the order they were logged, so tests can compare the
    // whole sequence. Searching for "sync" matches both "Async" and "async".
    for (const auto& l : scene->log.History())
      if (l.find("sync") != std::string::npos || l.find("Load") != std::string::npos ||
          l.find("Event") != std::string::npos)
        out.push_back(l);
    return out;
  }

  std::map<std::string, std::string> files;
  // The callback looks in files at the moment of loading, so a test can still add entries before
  // it builds its scene. A path that is not found returns false with an error text, as a failed
  // read would.
  AssetLoader loader{"mem", [this](const std::string& path, std::string& text, std::string& error) {
                       auto it = files.find(path.substr(4));  // "mem/" + relative path
                       if (it == files.end()) {
                         error = "no such file";
                         return false;
                       }
                       text = it->second;
                       return true;
                     }};
  ContentLibrary content{"mem"};
  std::unique_ptr<FlowTestScene> scene;  // after the systems: the world goes first
  void TearDown() override { scene.reset(); }
};

TEST_F(LevelLoadTest, LoadedLevelIsPlacedHandedOverAndStartsThePlayerAtThePortal) {
  Start({"levels/one.json"});
  // An exact match also proves the order: the start event comes last, once the load has succeeded.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Async Load called", "async operation handle completed",
                                      "async operation handle status succeeded", "StartEvent:Brenvolt:Level 1"}));
  ASSERT_TRUE(scene->loader->level);
  EXPECT_EQ(scene->loader->level->name(), "LevelOne");
  ASSERT_TRUE(scene->game->levelManager);
  EXPECT_EQ(scene->game->levelManager.get(), LevelManager::instance.get());
  // The body is built as Static to hold the player in the air; turning Dynamic shows that the
  // loader released it once the level was in place.
  EXPECT_EQ(scene->body->GetBodyType(), BodyType::Dynamic);
  const Vector3 at = scene->player->transform().position();
  EXPECT_FLOAT_EQ(at.x, 4);  // the point's world position: (1, 0) + (3, 4)
  EXPECT_FLOAT_EQ(at.y, 4);
  EXPECT_EQ(scene->levelText->text, "1");
  // Revive puts the character back at the start portal's point.
  scene->player->transform().setPosition({20, 9, 0});
  scene->game->ReviveCalled();
  EXPECT_FLOAT_EQ(scene->player->transform().position().x, 4);
}

// One file cannot be read and the other cannot be built, yet both end in the same four lines with
// no start event. The body stays Static, so the player does not fall through a scene without
// ground.
TEST_F(LevelLoadTest, MissingOrBrokenLevelLogsTheFailureAndLeavesTheSceneWithoutALevel) {
  for (const char* path : {"levels/missing.json", "levels/broken.json"}) {
    Start({path});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Async Load called", "async operation handle completed",
                                                 "async operation handle status failed", "Failed To Load"}))
        << path;
    EXPECT_FALSE(scene->loader->level) << path;
    EXPECT_FALSE(scene->game->levelManager) << path;
    EXPECT_EQ(scene->body->GetBodyType(), BodyType::Static) << path;
  }
}

TEST_F(LevelLoadTest, ALaunchOptionPicksTheLevelAndTiledMapsLoadLikePrefabs) {
  // The map gives no name of its own, so the loaded object is called "map" after the file.
  files["levels/map.tmj"] = R"({"width": 10, "height": 5, "tilewidth": 32, "tileheight": 32,
      "orientation": "orthogonal", "layers": [{"name": "Objects", "type": "objectgroup", "objects": []}]})";
  // With two levels, index 1 is valid and 7 is not. The second falls back to the stored progress,
  // which is fresh and gives index 0.
  for (int requested : {1, 7}) {
    // Start is not used here, because the launch option has to be set between creating the scene
    // and building it.
    scene = std::make_unique<FlowTestScene>(std::vector<std::string>{"levels/one.json", "levels/map.tmj"});
    scene->launch.requestedLevel = requested;
    scene->world->AddSystem(&loader);
    scene->world->Provide(&content);
    scene->Build();
    scene->Frames(3);
    EXPECT_EQ(Preferences::CurrentLevel(*scene->world), 0) << requested;  // the stored choice is untouched
    ASSERT_TRUE(scene->loader->level) << requested;
    if (requested == 1) {
      EXPECT_EQ(scene->loader->levelToLoad, 1);
      EXPECT_EQ(scene->loader->level->name(), "map");
      // The option is a zero-based index while the event counts from one, so request 1 is reported
      // as Level 2.
      EXPECT_TRUE(scene->log.Contains("StartEvent:Brenvolt:Level 2"));
    } else {
      EXPECT_TRUE(scene->log.Contains("Requested level 7 is not one of the 2 levels; the stored progress chooses"));
      EXPECT_EQ(scene->loader->levelToLoad, 0);
      EXPECT_EQ(scene->loader->level->name(), "LevelOne");
    }
  }
}

}  // namespace
}  // namespace bv
