// A level's "theme" map property reaches the level's root as a LevelTheme, a bad one is a content
// error, and at start the scene's SceneTheme of that name repaints the level and its scenery.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/camera/LevelTheme.h"
#include "game/camera/SceneTheme.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/content/TempContent.h"

namespace bv {
namespace {

using nlohmann::json;

// One white square serves for every sprite, since the tests compare paths and colours, not pixels.
const char* const kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#fff"/></svg>)";

class LevelThemeTest : public ::testing::Test {
 protected:
  // The world gets the library and the sprites before any level is built, because building and
  // repainting look them up there. The sprite and prefab files are written here too, so each test
  // starts with its own content.
  LevelThemeTest() : library(files.root()), world(log) {
    world.Provide(&library);
    world.Provide(&sprites);
    for (const char* name : {"grass", "sand", "sky", "dusk", "cloud"})
      files.Write(std::string("sprites/") + name + ".svg", kSquare);
    // Both children use the grass sprite, but one is inactive, so a repaint that visits only
    // active objects would be noticed.
    files.Write("prefabs/Ground.json", R"({"name": "Ground", "children": [
      {"name": "Top", "components": [{"type": "SpriteRenderer", "settings": {"sprite": "sprites/grass.svg"}}]},
      {"name": "Hidden", "active": false, "components": [{"type": "SpriteRenderer", "settings": {"sprite": "sprites/grass.svg"}}]}]})");
  }

  // A map with one Ground and the given map properties.
  TiledMap Read(json properties) {
    // The map is 320 by 160 pixels, and the object's y of 160 puts it at the bottom edge, four
    // tiles wide and one high. Its type is the name of the prefab above. The extra braces around
    // the layer and the object matter: they make each a list of one instead of a bare JSON object.
    json map = {
        {"width", 10},
        {"height", 5},
        {"tilewidth", 32},
        {"tileheight", 32},
        {"orientation", "orthogonal"},
        {"properties", properties},
        {"layers",
         {{{"name", "Objects"},
           {"type", "objectgroup"},
           {"objects", {{{"id", 1}, {"type", "Ground"}, {"x", 0}, {"y", 160}, {"width", 128}, {"height", 32}}}}}}}};
    return TiledMapReader(library).Read("levels/test.tmj", map);
  }
  // The declared type is separate from the value, so a test can also write a property of the wrong
  // type.
  static json Theme(json value, const char* type = "string") {
    return json::array({{{"name", "theme"}, {"type", type}, {"value", value}}});
  }
  SpriteRenderer* Renderer(SceneObject* o, const char* sprite) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprites.Load(files.root(), sprite);
    return r;
  }

  // The order of these members matters: the library is constructed from the root of files and the
  // world from log, so both must come first. The world is last and is therefore destroyed before
  // the library and sprites it was given.
  test::TempContent files;
  Log log;
  ContentLibrary library;
  SpriteLibrary sprites;
  World world;
};

TEST_F(LevelThemeTest, TheMapPropertyPicksTheLookAndABadOneIsAContentError) {
  struct Case {
    json properties;
    bool hasTheme;
    // Compared only when hasTheme is true; in the row without a property it is a filler.
    LevelThemeName theme;
  };
  const Case cases[] = {
      {json::array(), false, LevelThemeName::meadow},  // no property: the scene's own look
      {Theme("meadow"), true, LevelThemeName::meadow},
      {Theme("desert"), true, LevelThemeName::desert},
      {Theme("snow"), true, LevelThemeName::snow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.properties.dump());
    TiledMap map = Read(c.properties);
    ASSERT_TRUE(map.ok()) << map.error();
    std::string error;
    // A null result means that the build failed, and the reason is then in error.
    SceneObject* level = library.Instantiate(world, map.prefab(), nullptr, std::nullopt, &error);
    ASSERT_NE(level, nullptr) << error;
    const LevelTheme* theme = level->GetComponent<LevelTheme>();
    ASSERT_EQ(theme != nullptr, c.hasTheme);
    if (theme) {
      EXPECT_EQ(theme->theme, c.theme);
    }
    // Removed at once, so that the next case does not start with this level still in the world.
    world.DestroyImmediate(level);
  }

  // A bad property is caught at one of two stages. A wrong type already fails in the reader, while
  // an unknown name passes it and makes Instantiate return null.
  TiledMap wrongType = Read(Theme(3, "int"));
  ASSERT_FALSE(wrongType.ok());
  EXPECT_EQ(wrongType.errors.front(),
            "content/levels/test.tmj: map: property 'theme': expected a string (meadow, desert or snow)");

  TiledMap misspelt = Read(Theme("dessert"));
  ASSERT_TRUE(misspelt.ok()) << misspelt.error();  // the value is checked when the level builds
  std::string error;
  EXPECT_EQ(library.Instantiate(world, misspelt.prefab(), nullptr, std::nullopt, &error), nullptr);
  // The message lists the known names, so whoever edits the map can correct the spelling from the
  // error alone.
  EXPECT_NE(error.find("unknown theme 'dessert' (known: meadow, desert, snow)"), std::string::npos) << error;
}

TEST_F(LevelThemeTest, TheSceneThemeOfTheLevelsNameRepaintsTheLevelAndTheScenery) {
  SceneObject* scenery = world.CreateObject("Background");
  SpriteRenderer* sky = Renderer(world.CreateObject("Sky", scenery), "sprites/sky.svg");
  SpriteRenderer* cloud = Renderer(world.CreateObject("Cloud", scenery), "sprites/cloud.svg");
  cloud->color.a = 0.5f;
  // It has the very sprite that the desert theme swaps, so it would change if the repaint reached
  // the whole world.
  SpriteRenderer* elsewhere = Renderer(world.CreateObject("NotScenery"), "sprites/grass.svg");
  // Two themes stand in the scene with the same scenery, and both swap the grass. Only the one
  // with the level's name may act: if snow ran as well or instead, the ground would not end up as
  // sand.
  for (LevelThemeName name : {LevelThemeName::desert, LevelThemeName::snow}) {
    auto* t = world.CreateObject("Theme")->AddComponent<SceneTheme>();
    t->theme = name;
    // Scenery lies outside the level's own tree, so the theme has to name it. Giving the parent is
    // enough, as the sky and cloud below it are repainted too.
    t->scenery = {Ref<SceneObject>(scenery)};
    if (name == LevelThemeName::desert)
      t->swaps = {{"sprites/grass.svg", "sprites/sand.svg", false, Color::White()},
                  {"sprites/sky.svg", "sprites/dusk.svg", false, Color::White()},
                  {"sprites/cloud.svg", "", true, Color{1, 0.8f, 0.8f, 0.5f}}};
    else
      t->swaps = {{"sprites/grass.svg", "sprites/sky.svg", false, Color::White()}};
  }

  TiledMap map = Read(Theme("desert"));
  ASSERT_TRUE(map.ok()) << map.error();
  std::string error;
  SceneObject* level = library.Instantiate(world, map.prefab(), nullptr, std::nullopt, &error);
  ASSERT_NE(level, nullptr) << error;
  // No time has to pass, because the repaint belongs to the start of the components and not to
  // their updates.
  world.Frame(0);  // start: the level theme hands the level over

  SceneObject* ground = level->children().front();
  EXPECT_EQ(ground->Find("Top")->GetComponent<SpriteRenderer>()->sprite->path(), "sprites/sand.svg");
  // The inactive child is repainted as well, so it already matches if it is switched on later.
  EXPECT_EQ(ground->Find("Hidden")->GetComponent<SpriteRenderer>()->sprite->path(), "sprites/sand.svg");
  EXPECT_EQ(sky->sprite->path(), "sprites/dusk.svg");
  EXPECT_EQ(cloud->sprite->path(), "sprites/cloud.svg");  // tinted only, its own alpha kept
  // The cloud's own alpha of 0.5 times the tint's 0.5 gives 0.25; taking the tint's alpha alone
  // would leave 0.5.
  EXPECT_EQ(cloud->color, (Color{1, 0.8f, 0.8f, 0.25f}));
  EXPECT_EQ(elsewhere->sprite->path(), "sprites/grass.svg");  // neither level nor scenery
}

}  // namespace
}  // namespace bv
