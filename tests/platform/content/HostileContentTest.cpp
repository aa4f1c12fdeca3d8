// Content written to break the readers: nesting deep enough to overflow a recursive reader,
// values huge enough to swamp a message, and paths that are not files at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/Fields.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/render/SpriteLibrary.h"
#include "tests/platform/content/TempContent.h"
#include "tests/support/FakeBindContext.h"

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
  // A file name per case: a failed asset is not read again in the same run.
  int n = 0;
  for (const auto& reader : Readers()) {
    for (const auto& c : cases) {
      const std::string file = "deep-" + std::to_string(n++) + ".json";
      files.Write(file, c.text);
      const std::string error = reader.read(*this, file);
      EXPECT_NE(error.find(file), std::string::npos) << reader.name << ", " << c.what << ": " << error;
      EXPECT_NE(error.find("nesting deeper than 100 levels"), std::string::npos)
          << reader.name << ", " << c.what << ": " << error;
    }
  }
  // At the limit the nesting itself is no error: the reader goes on to the content.
  files.Write("edge.json", DeepList(JsonInput::kMaxDepth));
  for (const auto& reader : Readers())
    EXPECT_EQ(reader.read(*this, "edge.json").find("nesting deeper"), std::string::npos) << reader.name;
}

TEST_F(HostileContentTest, FilesThatAreNotBoundedRegularFilesAreRefusedNotRead) {
  const std::string fifo = files.root() + "/pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(files.root() + "/folder.json");
  // A device inside the folder (a symlink to /dev/zero is refused earlier, as outside it).
  if (::mknod((files.root() + "/zero.json").c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
    std::filesystem::create_directories(files.root() + "/zero.json/not-a-file");
  files.Write("huge.json", "[" + std::string(JsonInput::kMaxFileBytes, ' ') + "]");
  const struct {
    const char* file;
    const char* fault;
  } cases[] = {
      {"pipe.json", "not a regular file"},
      {"zero.json", "not"},  // "not a regular file" (or a folder where mknod is not allowed)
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

TEST_F(HostileContentTest, PlacesSizesAndRotationsOutsideTheWorldAreContentErrors) {
  const struct {
    const char* object;
    const char* message;
  } objects[] = {
      {R"({"name": "A", "position": [1e39, 0]})", "objects/A/position: 1e+39 is outside the world"},
      {R"({"name": "A", "position": {"x": 0, "y": -2e6}})", "objects/A/position: -2e+06 is outside the world"},
      {R"({"name": "A", "rotation": 1e308})", "objects/A/rotation: 1e+308 is outside the world"},
      {R"({"name": "A", "scale": [1, 1e20]})", "objects/A/scale: 1e+20 is outside the world"},
      {R"({"name": "A", "children": [{"name": "B", "position": [0, 1e20]}]})",
       "objects/A/B/position: 1e+20 is outside the world"},
  };
  for (const auto& c : objects) {
    files.Write("scenes/S.json", std::string(R"({"objects": [)") + c.object + "]}");
    std::string error;
    EXPECT_FALSE(library.ParseScene("scenes/S.json", &error)) << c.object;
    EXPECT_NE(error.find(std::string("content/scenes/S.json: ") + c.message), std::string::npos) << error;
  }
  // Settings: vectors stay inside the world, plain numbers inside float's range.
  Log log;
  World world(log);
  test::FakeBindContext ctx(world);
  Vector2 v;
  float f = 0;
  EXPECT_FALSE(FieldCodec<Vector2>::Read(v, nlohmann::json::parse("[0, 1e20]"), ctx));
  EXPECT_FALSE(FieldCodec<Vector2>::Read(v, nlohmann::json::parse(R"({"x": -1e39})"), ctx));
  EXPECT_FALSE(FieldCodec<float>::Read(f, nlohmann::json::parse("1e39"), ctx));
  EXPECT_TRUE(FieldCodec<Vector2>::Read(v, nlohmann::json::parse("[-1e6, 1e6]"), ctx));
  ASSERT_EQ(ctx.errors.size(), 3u);
  EXPECT_EQ(ctx.errors[0], "1e+20 is outside the world (-1e+06 to 1e+06)");
  EXPECT_EQ(ctx.errors[1], "x: -1e+39 is outside the world (-1e+06 to 1e+06)");
  EXPECT_EQ(ctx.errors[2], "expected a finite number, found 1e+39");
}

TEST_F(HostileContentTest, LevelObjectsOutsideTheWorldAreContentErrors) {
  files.Write("prefabs/Block.json", R"({"name": "Block"})");
  // 32 px tiles: one unit is 32 px, so the world ends at 3.2e7 px.
  const struct {
    const char* fields;
    const char* message;
  } cases[] = {
      {R"("x": 1e39)", "\"x\": 3.125e+37 is outside the world"},
      {R"("y": -4e7)", "\"y\": -1.25e+06 is outside the world"},
      {R"("width": 1e308, "height": 32)", "\"width\": 3.125e+306 is outside the world"},
      {R"("rotation": 1e308)", "\"rotation\": 1e+308 is outside the world"},
      {R"("polygon": [{"x": 0, "y": 0}, {"x": 1e39, "y": 0}, {"x": 0, "y": 32}])", "\"x\": 3.125e+37 is outside"},
  };
  for (const auto& c : cases) {
    files.Write(
        "levels/far.tmj",
        std::string(R"({"width": 10, "height": 5, "tilewidth": 32, "tileheight": 32, "orientation": "orthogonal",
                    "layers": [{"name": "L", "type": "objectgroup", "objects": [{"id": 1, "type": "Block", "x": 0, "y": 0, )") +
            c.fields + "}]}]}");
    TiledMap map = TiledMapReader(library).ReadFile("levels/far.tmj");
    EXPECT_FALSE(map.ok()) << c.fields;
    EXPECT_NE(map.error().find(c.message), std::string::npos) << c.fields << ": " << map.error();
    EXPECT_NE(map.error().find("content/levels/far.tmj: "), std::string::npos) << map.error();
  }
  files.Write("levels/far.tmj",
              R"({"width": 2000000000, "height": 5, "tilewidth": 32, "tileheight": 32, "layers": []})");
  EXPECT_NE(
      TiledMapReader(library).ReadFile("levels/far.tmj").error().find("the map's size 2e+09 is outside the world"),
      std::string::npos);
}

// A broken asset placed many times was read and parsed again for every instance (36 opens in one
// level); a failure is remembered with its message. Mending the file mid-run shows it is not
// read again.
TEST_F(HostileContentTest, AnAssetThatFailsIsReadOnceARun) {
  const struct {
    const char* name;
    const char* file;
    std::function<std::string()> load;
  } cases[] = {
      {"prefab", "prefabs/Broken.json",
       [this] {
         std::string error;
         return library.LoadPrefab("prefabs/Broken.json", &error) ? "" : error;
       }},
      {"clip", "anim/broken.clip.json",
       [this] {
         std::string error;
         return animations.Clip(files.root(), "anim/broken.clip.json", error) ? "" : error;
       }},
      {"controller", "anim/broken.controller.json",
       [this] {
         std::string error;
         return animations.Controller(files.root(), "anim/broken.controller.json", error) ? "" : error;
       }},
  };
  for (const auto& c : cases) {
    files.Write(c.file, "{ not json");
    const std::string first = c.load();
    ASSERT_FALSE(first.empty()) << c.name;
    files.Write(c.file, "{}");
    for (int instance = 0; instance < 36; ++instance) EXPECT_EQ(c.load(), first) << c.name;
  }
  // A scene placing the broken prefab many times gives its message, and the prefab is still
  // refused without being read again.
  std::string objects;
  for (int i = 0; i < 36; ++i) objects += std::string(i ? "," : "") + R"({"prefab": "prefabs/Broken.json"})";
  files.Write("scenes/S.json", R"({"objects": [)" + objects + "]}");
  std::string error;
  EXPECT_FALSE(library.ParseScene("scenes/S.json", &error));
  EXPECT_NE(error.find("prefab 'prefabs/Broken.json' has errors"), std::string::npos) << error;
  library.ClearCache();
  EXPECT_TRUE(library.LoadPrefab("prefabs/Broken.json"));  // a cleared cache reads afresh
}

// Sprite and clip paths could be absolute or climb out ("/etc/shadow", "../x.svg" were opened).
// Every loader resolves through ContentPath, after ".." and symlinks.
TEST_F(HostileContentTest, PathsOutsideTheContentFolderAreRefusedByEveryLoader) {
  const std::filesystem::path outside = std::filesystem::path(files.root()).parent_path() / "outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "x.json") << R"({"name": "X"})";
  std::ofstream(outside / "x.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"></svg>)";
  std::ofstream(outside / "x.wav") << "RIFF";
  std::filesystem::create_directory_symlink(outside, files.root() + "/link");
  SpriteLibrary sprites;
  for (const std::string ext : {"json", "svg", "wav"}) {
    for (const std::string& path : {"/etc/shadow." + ext, (outside / ("x." + ext)).string(), "../outside/x." + ext,
                                    "sprites/../../outside/x." + ext, "link/x." + ext}) {
      SCOPED_TRACE(path);
      std::string error;
      if (ext == "json") {
        EXPECT_FALSE(library.LoadPrefab(path, &error));
        EXPECT_NE(error.find("is not inside the content folder"), std::string::npos) << error;
        EXPECT_FALSE(library.ParseScene(path, &error));
        EXPECT_NE(error.find("is not inside the content folder"), std::string::npos) << error;
        EXPECT_FALSE(animations.Clip(files.root(), path, error));
        EXPECT_NE(error.find("is not inside the content folder"), std::string::npos) << error;
      } else if (ext == "svg") {
        EXPECT_FALSE(sprites.Load(files.root(), path, {}, &error)->valid());
        EXPECT_NE(error.find("is not inside the content folder"), std::string::npos) << error;
      } else {
        EXPECT_NE(AudioClip::Check(files.root(), path).find("content folder"), std::string::npos);
      }
    }
  }
  // Inside, the same files load.
  std::ofstream(files.root() + "/inside.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"></svg>)";
  std::string error;
  EXPECT_TRUE(sprites.Load(files.root(), "sprites/../inside.svg", {}, &error)->valid()) << error;
  std::filesystem::remove_all(outside);
}

// A path read once is looked at again at the next read, so a folder turned into a link out of the
// content folder in between is refused, with or without the parsed files kept.
TEST_F(HostileContentTest, AFolderTurnedIntoALinkOutOfTheFolderAfterALoadIsRefused) {
  files.Write("scenes/S.json", R"({"objects": []})");
  std::string error;
  ASSERT_TRUE(library.ParseScene("scenes/S.json", &error)) << error;
  const std::filesystem::path outside = std::filesystem::path(files.root()).parent_path() / "elsewhere";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "S.json") << R"({"objects": []})";
  std::filesystem::remove_all(files.root() + "/scenes");
  std::filesystem::create_directory_symlink(outside, files.root() + "/scenes");
  for (bool cleared : {false, true}) {
    if (cleared) library.ClearCache();
    error.clear();
    EXPECT_FALSE(library.ParseScene("scenes/S.json", &error)) << "cleared " << cleared;
    EXPECT_NE(error.find("is not inside the content folder"), std::string::npos) << error;
  }
}

TEST(JsonInput, ExcerptIsTheWholeValueWhenShortAndACutOneOtherwise) {
  EXPECT_EQ(JsonInput::Excerpt(nlohmann::json::parse(R"({"a":[1,2],"b":"c"})")), R"({"a":[1,2],"b":"c"})");
  EXPECT_EQ(JsonInput::Excerpt(nlohmann::json(std::string(200, 'x'))), "\"" + std::string(59, 'x') + "...");
  const std::string cut = JsonInput::Excerpt(nlohmann::json::parse(DeepList(90)));
  EXPECT_EQ(cut, std::string(60, '[') + "...");
}

}  // namespace
}  // namespace bv
