// Content written to break the readers: nesting deep enough to overflow a recursive reader,
// values huge enough to swamp a message, and paths that are not files at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/JsonInput.h"
#include "platform/input/InputScript.h"
#include "tests/platform/content/TempContent.h"

namespace bv {
namespace {

// `levels` objects inside each other through "children", the way a scene or prefab nests.
std::string DeepChildren(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"children":[)";
  text += "{}";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

// `levels` lists inside each other.
std::string DeepList(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

class HostileContentTest : public ::testing::Test {
 protected:
  // Every reader of content and input, reading one file relative to the content folder; each
  // returns its error, empty when it accepted the file.
  struct Reader {
    const char* name;
    std::function<std::string(HostileContentTest&, const std::string&)> read;
  };
  static std::vector<Reader> Readers() {
    return {
        {"scene",
         [](HostileContentTest& t, const std::string& rel) {
           std::string error;
           return t.library.ParseScene(rel, &error) ? "" : error;
         }},
        {"prefab",
         [](HostileContentTest& t, const std::string& rel) {
           std::string error;
           return t.library.LoadPrefab(rel, &error) ? "" : error;
         }},
        {"level map",
         [](HostileContentTest& t, const std::string& rel) {
           TiledMap map = TiledMapReader(t.library).ReadFile(rel);
           return map.ok() ? "" : map.error();
         }},
        {"clip",
         [](HostileContentTest& t, const std::string& rel) {
           std::string error;
           return t.animations.Clip(t.files.root(), rel, error) ? "" : error;
         }},
        {"controller",
         [](HostileContentTest& t, const std::string& rel) {
           std::string error;
           return t.animations.Controller(t.files.root(), rel, error) ? "" : error;
         }},
        {"input file",
         [](HostileContentTest& t, const std::string& rel) {
           std::string error;
           return InputScript::Load(t.library.FullPath(rel), error) ? "" : error;
         }},
    };
  }

  test::TempContent files;
  ContentLibrary library{files.root()};
  AnimationLibrary animations;
};

TEST_F(HostileContentTest, NestingBeyondTheLimitIsAContentErrorInEveryReader) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"children 20,000 deep", R"({"objects":[)" + DeepChildren(20000) + "]}"},
      {"a prefab 20,000 deep", DeepChildren(20000)},
      {"lists 100,000 deep", DeepList(100000)},
      {"one level too deep", DeepList(JsonInput::kMaxDepth + 1)},
  };
  for (const auto& reader : Readers()) {
    for (const auto& c : cases) {
      files.Write("deep.json", c.text);
      const std::string error = reader.read(*this, "deep.json");
      EXPECT_NE(error.find("deep.json"), std::string::npos) << reader.name << ", " << c.what << ": " << error;
      EXPECT_NE(error.find("nesting deeper than 100 levels"), std::string::npos)
          << reader.name << ", " << c.what << ": " << error;
    }
  }
  // At the limit the nesting itself is no error: the reader goes on to the content.
  files.Write("deep.json", DeepList(JsonInput::kMaxDepth));
  for (const auto& reader : Readers())
    EXPECT_EQ(reader.read(*this, "deep.json").find("nesting deeper"), std::string::npos) << reader.name;
}

TEST_F(HostileContentTest, FilesThatAreNotBoundedRegularFilesAreRefusedNotRead) {
  const std::string fifo = files.root() + "/pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(files.root() + "/folder.json");
  std::filesystem::create_symlink("/dev/zero", files.root() + "/zero.json");
  files.Write("huge.json", "[" + std::string(JsonInput::kMaxFileBytes, ' ') + "]");
  const struct {
    const char* file;
    const char* fault;
  } cases[] = {
      {"pipe.json", "not a regular file"},
      {"zero.json", "not a regular file"},
      {"folder.json", "is a folder"},
      {"huge.json", "larger than 16 MiB"},
  };
  for (const auto& reader : Readers())
    for (const auto& c : cases) {
      const std::string error = reader.read(*this, c.file);
      EXPECT_NE(error.find(c.fault), std::string::npos) << reader.name << ", " << c.file << ": " << error;
    }
}

TEST_F(HostileContentTest, MessagesQuoteAShortExcerptOfABadValue) {
  std::string wide = "[1";
  for (int i = 0; i < 100000; ++i) wide += ",1";
  wide += "]";
  const std::string cases[] = {
      DeepList(JsonInput::kMaxDepth - 5),
      wide,
      R"({"name": ")" + std::string(100000, 'x') + "\"}",
  };
  for (const std::string& bad : cases) {
    files.Write("scenes/S.json", R"({"layers": [)" + bad + "]}");
    std::string error;
    EXPECT_FALSE(library.ParseScene("scenes/S.json", &error));
    EXPECT_NE(error.find("content/scenes/S.json: layers: expected a layer name, found "), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << error;
  }
  // A parse error quotes the token it stopped in, and that may be the rest of the file.
  files.Write("scenes/S.json", "[" + std::string(100000, '7') + "x]");
  std::string error;
  EXPECT_FALSE(library.ParseScene("scenes/S.json", &error));
  EXPECT_NE(error.find("content/scenes/S.json: malformed JSON: "), std::string::npos) << error;
  EXPECT_LT(error.size(), 250u) << error;
}

TEST(JsonInput, ExcerptIsTheWholeValueWhenShortAndACutOneOtherwise) {
  EXPECT_EQ(JsonInput::Excerpt(nlohmann::json::parse(R"({"a":[1,2],"b":"c"})")), R"({"a":[1,2],"b":"c"})");
  EXPECT_EQ(JsonInput::Excerpt(nlohmann::json(std::string(200, 'x'))), "\"" + std::string(59, 'x') + "...");
  const std::string cut = JsonInput::Excerpt(nlohmann::json::parse(DeepList(90)));
  EXPECT_EQ(cut, std::string(60, '[') + "...");
}

}  // namespace
}  // namespace bv
