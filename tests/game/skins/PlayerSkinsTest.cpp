// The shipped catalogue against the runner figure it dresses, and catalogue files that are
// content errors naming the catalogue and the place in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/skins/ChangeSelectionChr.h"
#include "game/skins/PlayerSkins.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/GameRun.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// Outfit i's part k is the file of renderer k's part for outfit i, at the rig's size and pivot,
// so every outfit fits every joint of the figure.
TEST(PlayerSkinsTest, TheShippedCatalogueDressesEveryRendererOfTheRunnerAtItsJoint) {
  Log log;
  World world(log);
  SpriteLibrary sprites;
  // The sprite library has to be in the world before Instantiate, since building the figure also
  // loads the catalogue and the sprites it lists.
  world.Provide(&sprites);
  ContentLibrary content(BRENVOLT_SOURCE_CONTENT);
  std::string error;
  SceneObject* runner = content.Instantiate(world, "prefabs/character/Runner.json", nullptr, {}, &error);
  ASSERT_NE(runner, nullptr) << error;
  auto* applier = runner->GetComponent<ChangeSelectionChr>();
  ASSERT_NE(applier, nullptr);
  ASSERT_TRUE(applier->_playerSkins);
  const PlayerSkins& skins = *applier->_playerSkins;
  EXPECT_EQ(skins.path(), "skins/PlayerSkins.json");
  ASSERT_GE(skins.playerOutfits.size(), 8u);
  std::vector<SpriteRenderer*> all;
  // Inactive renderers count too, so a hidden body part that the applier does not list makes the
  // size check below fail.
  runner->GetComponentsInChildren(all, true);
  ASSERT_EQ(applier->playerBody.size(), all.size());  // every renderer of the figure is dressed

  std::set<std::string> files;
  for (size_t i = 0; i < skins.playerOutfits.size(); ++i) {
    SCOPED_TRACE("outfit " + std::to_string(i));
    const PlayerOutfits& outfit = skins.playerOutfits[i];
    // Outfit 0 is free and each later price is strictly higher than the one before, as in 0, 300,
    // 600. Two equal prices fail.
    if (i == 0)
      EXPECT_EQ(outfit.price, 0);
    else
      EXPECT_GT(outfit.price, skins.playerOutfits[i - 1].price);
    ASSERT_TRUE(outfit.head && outfit.head->valid());
    // An assertion and not an expectation: the inner loop uses k on both lists, so unequal sizes
    // would read past the end of playerBody.
    ASSERT_EQ(outfit._playerBodyparts.size(), applier->playerBody.size());
    const std::string prefix = "sprites/character/outfit" + std::to_string(i) + "_";
    for (size_t k = 0; k < outfit._playerBodyparts.size(); ++k) {
      const Sprite& part = *outfit._playerBodyparts[k];
      SpriteRenderer* renderer = applier->playerBody[k].get();
      ASSERT_NE(renderer, nullptr);
      const Sprite& rig = *renderer->sprite;
      // The renderer's object name picks the file. For outfit 3 and the renderer named torso this
      // is sprites/character/outfit3_torso.svg, so parts listed in the wrong order are caught
      // here.
      EXPECT_EQ(part.path(), prefix + renderer->object().name() + ".svg");
      EXPECT_TRUE(part.valid());
      // The figure's own sprite is the measure. A part of another size or with other options would
      // sit off its joint once it replaced that sprite.
      EXPECT_EQ(part.pixelSize(), rig.pixelSize()) << part.path();
      EXPECT_EQ(part.options(), rig.options()) << part.path();
      files.insert(part.path());
    }
  }
  // Several renderers share one file, and the set keeps each path once. Eight outfits therefore
  // give 7 * 8 = 56 files, although each outfit lists more parts than seven.
  EXPECT_EQ(files.size(), 7 * skins.playerOutfits.size());  // seven distinct parts per outfit
}

// Gives each test a small content tree of its own: two sprites and a figure prefab that refers to
// a catalogue. The catalogue itself is left out, because writing a good or bad one is the test's
// part.
class CatalogueErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last directory is called content because the expected messages start their paths with
    // that name.
    root = test::FreshTempDir("skins") / "content";
    fs::create_directories(root / "skins");
    fs::create_directories(root / "prefabs");
    fs::create_directories(root / "sprites");
    // Real sprites are copied under short names, so a catalogue entry such as sprites/torso.svg
    // resolves and only the intended mistake can fail.
    for (const char* part : {"torso", "head"})
      fs::copy_file(fs::path(BRENVOLT_SOURCE_CONTENT) / "sprites/character" / (std::string("outfit0_") + part + ".svg"),
                    root / "sprites" / (std::string(part) + ".svg"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(root / "prefabs/Figure.json") << R"({"name": "Figure", "components": [{"type": "ChangeSelectionChr",
              "settings": {"_playerSkins": "skins/PlayerSkins.json"}}]})";
  }
  // The root is the content directory inside the temporary one, so its parent is removed; removing
  // the root alone would leave an empty directory behind.
  void TearDown() override { fs::remove_all(root.parent_path()); }

  // The error of placing the figure, or "" when it was placed.
  std::string Place(const char* catalogue) {
    // A null catalogue writes nothing but does not delete an existing file either. A caller that
    // wants the file absent has to remove it first.
    if (catalogue) std::ofstream(root / "skins/PlayerSkins.json") << catalogue;
    Log log;
    World world(log);
    SpriteLibrary sprites;
    world.Provide(&sprites);
    // Each call makes a new library, so no catalogue built for an earlier case can be reused and
    // hide an error.
    ContentLibrary content(root.string());
    std::string error;
    SceneObject* figure = content.Instantiate(world, "prefabs/Figure.json", nullptr, {}, &error);
    return figure ? "" : error;
  }

  fs::path root;
};

TEST_F(CatalogueErrorsTest, ABadCatalogueRefusesTheFigureNamingTheCatalogueAndThePlace) {
  // Two outfits of two parts each; every case below breaks one thing.
  const std::string good = R"({"playerOutfits": [
      {"_playerBodyparts": ["sprites/torso.svg", "sprites/head.svg"], "price": 0, "head": "sprites/head.svg"},
      {"_playerBodyparts": ["sprites/torso.svg", "sprites/head.svg"], "price": 50, "head": "sprites/head.svg"}]})";
  // Proves that the tree and the prefab work with a correct catalogue, so a refusal below comes
  // from the catalogue text of that case.
  ASSERT_EQ(Place(good.c_str()), "");

  struct Case {
    const char* what;
    const char* catalogue;  // nullptr: no file
    const char* message;
  };
  // Each message is a fragment searched for in the whole error. Places count from zero:
  // playerOutfits/#1/_playerBodyparts/#0 is the first part of the second outfit.
  const Case cases[] = {
      {"no file", nullptr, "outfit catalogue content/skins/PlayerSkins.json: file not found"},
      {"malformed", R"({"playerOutfits": [)", "outfit catalogue content/skins/PlayerSkins.json: malformed JSON"},
      {"no outfits", R"({"playerOutfits": []})", "content/skins/PlayerSkins.json: \"playerOutfits\" must list"},
      {"price not a number",
       R"({"playerOutfits": [{"_playerBodyparts": ["sprites/torso.svg"], "price": "free", "head": "sprites/head.svg"}]})",
       "content/skins/PlayerSkins.json: playerOutfits/#0/price: expected an integer, found string"},
      {"missing sprite file",
       R"({"playerOutfits": [{"_playerBodyparts": ["sprites/torso.svg"], "price": 0, "head": "sprites/head.svg"},
           {"_playerBodyparts": ["sprites/none.svg"], "price": 5, "head": "sprites/head.svg"}]})",
       "content/skins/PlayerSkins.json: playerOutfits/#1/_playerBodyparts/#0: sprite 'sprites/none.svg'"},
      {"null sprite", R"({"playerOutfits": [{"_playerBodyparts": [null], "price": 0, "head": "sprites/head.svg"}]})",
       "playerOutfits/#0/_playerBodyparts/#0: an outfit sprite cannot be null"},
      {"no head", R"({"playerOutfits": [{"_playerBodyparts": ["sprites/torso.svg"], "price": 0}]})",
       "content/skins/PlayerSkins.json: playerOutfits/#0: an outfit needs \"head\""},
      {"misspelt key",
       R"({"playerOutfits": [{"_playerBodyparts": ["sprites/torso.svg"], "prize": 0, "price": 0, "head": "sprites/head.svg"}]})",
       "playerOutfits/#0/prize: unknown outfit key 'prize'"},
      {"short outfit",
       R"({"playerOutfits": [{"_playerBodyparts": ["sprites/torso.svg", "sprites/head.svg"], "price": 0, "head": "sprites/head.svg"},
           {"_playerBodyparts": ["sprites/torso.svg"], "price": 5, "head": "sprites/head.svg"}]})",
       "playerOutfits/#1/_playerBodyparts: 1 body-part sprites, but outfit 0 has 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the "no file" case would find the good catalogue written above and place the
    // figure.
    fs::remove(root / "skins/PlayerSkins.json");
    const std::string error = Place(c.catalogue);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The error must also lead back to the user of the catalogue: the prefab file, the component
    // in it and the setting that names the catalogue.
    EXPECT_NE(error.find("content/prefabs/Figure.json: Figure/components/ChangeSelectionChr/settings/_playerSkins"),
              std::string::npos)
        << error;
  }
}

// A library that builds the figure again reuses the catalogue it made, until the file's text
// changes; a catalogue that went bad after a good one is refused as before.
TEST_F(CatalogueErrorsTest, TheLibraryMakesTheCatalogueAgainOnlyWhenItsFileChanged) {
  // Two texts from this helper differ in the price alone, which is enough to count as a changed
  // file.
  auto catalogue = [](int price) {
    return R"({"playerOutfits": [{"_playerBodyparts": ["sprites/torso.svg"], "price": )" + std::to_string(price) +
           R"(, "head": "sprites/head.svg"}]})";
  };
  Log log;
  World world(log);
  SpriteLibrary sprites;
  world.Provide(&sprites);
  // One library serves all the placements in this test, since the reuse being checked is the
  // library's. A new one per placement would have nothing to reuse.
  ContentLibrary content(root.string());
  world.Provide(&content);
  // Rewrites the catalogue file, builds another figure and returns the catalogue that figure
  // refers to, or null with the error filled in when it was refused.
  auto place = [&](const std::string& text, std::string& error) -> PlayerSkinsHandle {
    std::ofstream(root / "skins/PlayerSkins.json") << text;
    SceneObject* figure = content.Instantiate(world, "prefabs/Figure.json", nullptr, {}, &error);
    return figure ? figure->GetComponent<ChangeSelectionChr>()->_playerSkins : nullptr;
  };
  std::string error;
  const PlayerSkinsHandle first = place(catalogue(0), error);
  ASSERT_NE(first, nullptr) << error;
  // The file is written again with identical text. The same handle must come back, so rewriting
  // alone does not count as a change.
  EXPECT_EQ(place(catalogue(0), error), first);
  const PlayerSkinsHandle changed = place(catalogue(7), error);
  ASSERT_NE(changed, nullptr) << error;
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed->playerOutfits[0].price, 7);
  // Two good catalogues have been made by now, and neither may stand in for the bad file.
  EXPECT_EQ(place(R"({"playerOutfits": []})", error), nullptr);
  EXPECT_NE(error.find("content/skins/PlayerSkins.json: \"playerOutfits\" must list"), std::string::npos) << error;
}

}  // namespace
}  // namespace bv
