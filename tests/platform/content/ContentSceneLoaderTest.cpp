/*
 * Runs ContentSceneLoader over a new temporary folder for each build list, and checks the scene
 * names, their order and the error.
 */
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "tests/platform/content/TempContent.h"

namespace bv {
namespace {

TEST(ContentSceneLoader, BuildIndicesComeFromTheBuildListOrElseAlphabetical) {
  struct Case {
    const char* list;  // scenes/build.json, or nullptr for none
    std::vector<std::string> scenes;
    const char* error;
  } cases[] = {
      {nullptr, {"Alpha", "Home", "Zed"}, ""},
      {R"(["Zed", "Alpha"])", {"Zed", "Alpha"}, ""},
      {R"(["Zed", "Gone"])", {}, "content/scenes/build.json: [1]: no scene file content/scenes/Gone.json"},
      {R"(["Zed",)", {}, "content/scenes/build.json: malformed JSON"},
      {R"({"Zed": 0})", {}, "content/scenes/build.json: expected a list of scene names, found object"},
  };
  for (const Case& c : cases) {
    test::TempContent files;
    // Written out of alphabetical order, so the sorted result without a list is not just the order
    // of creation.
    for (const char* name : {"Zed", "Alpha", "Home"}) files.Write(std::string("scenes/") + name + ".json", "{}");
    files.Write("scenes/notes.txt", "not a scene");
    if (c.list) files.Write("scenes/build.json", c.list);
    ContentLibrary library(files.root());
    ContentSceneLoader loader(library);
    EXPECT_EQ(loader.BuildScenes(), c.scenes) << (c.list ? c.list : "no list");
    // Compared only up to the expected length, because the parser's own detail may follow.
    EXPECT_EQ(loader.error().substr(0, std::string(c.error).size()), c.error) << loader.error();
    EXPECT_TRUE(loader.HasScene("Home"));
    EXPECT_FALSE(loader.HasScene("build"));
    // The file exists, but a name that climbs through folders is not a scene name.
    EXPECT_FALSE(loader.HasScene("../scenes/Home"));
  }
}

}  // namespace
}  // namespace bv
