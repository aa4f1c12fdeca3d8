// The level checker (tools/levelcheck), run as designers and CI run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/content/TempContent.h"

namespace bv {
namespace {

// Reads a whole file unchanged. A file that cannot be opened gives an empty string and no error,
// so a wrong fixture path shows up only in the check that uses the text.
std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ToolRun {
  // Stays -1 when the tool could not be started or did not exit by itself, so it never equals a
  // real exit code.
  int status = -1;
  std::vector<std::string> lines;
};

ToolRun LevelCheck(const std::string& arguments) {
  std::string tool = (std::filesystem::path(BRENVOLT_BINARY).parent_path() / "tools" / "brenvolt_levelcheck").string();
  ToolRun run;
  // The command goes through the shell, which splits the arguments at spaces. Standard error is
  // joined to standard output, so the lines hold both.
  FILE* out = ::popen((tool + " " + arguments + " 2>&1").c_str(), "r");
  if (!out) return run;
  std::string all;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) all.append(buffer, n);
  // pclose returns a wait status and not the exit code, so it is decoded here. It comes after the
  // read loop has reached the end of the output.
  int raw = ::pclose(out);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

class TiledMapCheckTest : public ::testing::Test {
 protected:
  TiledMapCheckTest() {
    // Stand-ins for the level prefabs the fixtures name.
    files.Write("prefabs/PortalStart.json", R"({"name": "PortalStart"})");
    files.Write("prefabs/PortalEnd.json", R"({"name": "PortalEnd"})");
    files.Write("prefabs/Block.json", R"({"name": "Block", "components": [{"type": "BoxCollider2D"}]})");
    files.Write("prefabs/Probe.json", R"({"name": "Probe", "components": [{"type": "BoxCollider2D"}]})");
    for (const char* name : {"two_starts", "no_end", "outside", "dangling"})
      files.Write(std::string("levels/") + name + ".tmj",
                  Text(std::string(BRENVOLT_TEST_FIXTURES) + "/levels/" + name + ".tmj"));
    files.Write("levels/sample.tmj", Text(std::string(BRENVOLT_SOURCE_CONTENT) + "/levels/sample.tmj"));
  }
  test::TempContent files;
};

TEST_F(TiledMapCheckTest, ShippedSampleMapPasses) {
  ToolRun run = LevelCheck("--content " + files.root() + " levels/sample.tmj");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"levelcheck: 1 level(s) pass"}));
}

TEST_F(TiledMapCheckTest, NoLevelsPassAndSaySo) {
  ToolRun run = LevelCheck("--content " + files.root());  // only level*.tmj count
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_NE(run.lines[0].find("no levels"), std::string::npos) << run.lines[0];
}

// One run gets four broken maps and must report each of them, not stop at the first. The last is
// given by its full path yet is reported as "content/levels/..." like the rest. For the ledge only
// x is out of range: 11.375 is past the width of 10, while 0.875 to 1.875 fits in the height of 5.
TEST_F(TiledMapCheckTest, EachBrokenRuleIsOneLine) {
  ToolRun run =
      LevelCheck("--content " + files.root() + " levels/two_starts.tmj levels/no_end.tmj levels/outside.tmj " +
                 files.root() + "/levels/dangling.tmj");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.lines, (std::vector<std::string>{
                           "content/levels/two_starts.tmj: expected exactly one PortalStart, found 2",
                           "content/levels/no_end.tmj: expected exactly one PortalEnd, found 0",
                           "content/levels/outside.tmj: object 3 'Ledge': lies outside the map (x 9.375 to 11.375, "
                           "y 0.875 to 1.875; the map is 10 by 5)",
                           "content/levels/dangling.tmj: object 3 'Pointer': property 'TiledProbe.target': refers "
                           "to object 99, which is not in the map",
                       }));
}

TEST_F(TiledMapCheckTest, TheGameScenePlaysEveryLevelFileInNumberOrder) {
  // Each level is a copy of the sample map, which passes by itself, so what the first run reports
  // comes from the file numbers and the scene's list.
  const std::string sample = Text(std::string(BRENVOLT_SOURCE_CONTENT) + "/levels/sample.tmj");
  files.Write("levels/level01.tmj", sample);
  files.Write("levels/level03.tmj", sample);
  // The scene lists the files the other way round, and the second has no number 02.
  files.Write("scenes/Game.json", R"({"objects": [{"name": "Game", "components": [
      {"type": "LevelLoader", "settings": {"levels": ["levels/level03.tmj", "levels/level01.tmj"]}}]}]})");
  ToolRun run = LevelCheck("--content " + files.root());
  EXPECT_EQ(run.status, 1);
  // Stops here on another count, since the next checks index into the lines. The last two lines
  // are counted but their text is left open.
  ASSERT_EQ(run.lines.size(), 4u) << testing::PrintToString(run.lines);
  EXPECT_NE(run.lines[0].find("level03.tmj: level files must be numbered"), std::string::npos) << run.lines[0];
  EXPECT_NE(run.lines[1].find("the LevelLoader's levels must list every level file in order"), std::string::npos);

  // Closing the gap at 02 and listing the files in order settles all four complaints. The tool
  // starts as a new process for each run, so it reads the rewritten scene.
  files.Write("levels/level02.tmj", sample);
  files.Write("scenes/Game.json", R"({"objects": [{"name": "Game", "components": [{"type": "LevelLoader",
      "settings": {"levels": ["levels/level01.tmj", "levels/level02.tmj", "levels/level03.tmj"]}}]}]})");
  run = LevelCheck("--content " + files.root());
  EXPECT_EQ(run.status, 0) << testing::PrintToString(run.lines);
}

}  // namespace
}  // namespace bv
