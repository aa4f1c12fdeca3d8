// The content file layer over its two kinds of root: a folder, and SDL's packaged assets with a
// folder standing in for the package.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/ContentFiles.h"
#include "tests/support/GameRun.h"

namespace bv {
namespace {
namespace fs = std::filesystem;
using Result = ContentFiles::ReadResult;

class ContentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::FreshTempDir("content-files");
    root = dir / "content";
    fs::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs" / "Coin.json") << R"({"name": "Coin"})";
    std::ofstream(dir / "secret.json") << "{}";
    fs::create_symlink(dir / "secret.json", root / "prefabs" / "Leak.json");
    fs::create_symlink(root / "prefabs" / "Coin.json", root / "prefabs" / "Alias.json");
    fs::create_directory_symlink(root / "prefabs", root / "shortcut");
    fs::create_directory_symlink(dir, root / "up");
    ::mkfifo((root / "prefabs" / "Pipe.json").c_str(), 0600);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir, root;
};

TEST_F(ContentFilesTest, ReadsInsideTheRootAndRefusesTheRest) {
  enum Expect { kOk, kMissing, kRefused, kOutside, kSkip };
  struct Case {
    const char* path;
    Expect folder, packaged;
  };
  // A package holds neither symlinks nor pipes nor folders to open, so its desktop stand-in is
  // trusted with them (a pipe would block it); ".." and absolute paths are refused by both.
  const Case cases[] = {
      {"prefabs/Coin.json", kOk, kOk},
      {"prefabs/../prefabs/./Coin.json", kOk, kOk},
      {"prefabs/Missing.json", kMissing, kMissing},
      {"prefabs", kRefused, kSkip},
      {"prefabs/Pipe.json", kRefused, kSkip},
      {"prefabs/Leak.json", kOutside, kOk},
      {"prefabs/Alias.json", kOk, kOk},  // symlinks that stay inside are followed
      {"shortcut/Coin.json", kOk, kOk},
      {"shortcut/Missing.json", kMissing, kMissing},
      {"up/secret.json", kOutside, kOk},
      {"up/content/prefabs/Coin.json", kOk, kOk},  // out and back in
      {"prefabs/Coin.json/x", kMissing, kMissing},
      {"../secret.json", kOutside, kOutside},
      {"/etc/passwd", kOutside, kOutside},
      {"", kOutside, kOutside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (bool packaged : {false, true}) {
      SCOPED_TRACE(packaged ? "packaged" : "folder");
      const Expect expect = packaged ? c.packaged : c.folder;
      if (expect == kSkip) continue;
      const std::string r = packaged ? std::string(ContentFiles::kPackagedPrefix) + root.string() : root.string();
      std::string file, why;
      ASSERT_EQ(ContentFiles::Resolve(r, c.path, file, &why), expect != kOutside) << why;
      if (expect == kOutside) {
        EXPECT_NE(why.find("is not inside the content folder"), std::string::npos) << why;
        continue;
      }
      EXPECT_EQ(ContentFiles::IsPackaged(file), packaged) << file;
      std::string bytes, error;
      const Result read = ContentFiles::Read(file, bytes, error);
      EXPECT_EQ(read, expect == kOk ? Result::Ok : expect == kMissing ? Result::Missing : Result::Refused) << error;
      // A mapping answers as the read does.
      ContentFiles::Mapped mapped;
      EXPECT_EQ(ContentFiles::Map(file, mapped, error), read) << error;
      EXPECT_EQ(ContentFiles::IsFile(file), expect == kOk) << file;
      if (expect == kOk) {
        std::ifstream in(root / c.path);
        EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(in), {}));
        ContentFiles::Mapped moved = std::move(mapped);
        EXPECT_EQ(std::string(moved.data(), moved.size()), bytes);
        EXPECT_TRUE(mapped.empty());
      }
    }
  }
}

TEST_F(ContentFilesTest, SizeLimitAndListingHoldForBothKinds) {
  for (bool packaged : {false, true}) {
    SCOPED_TRACE(packaged ? "packaged" : "folder");
    const std::string r = packaged ? std::string(ContentFiles::kPackagedPrefix) + root.string() : root.string();
    std::string file, bytes, error;
    ASSERT_TRUE(ContentFiles::Resolve(r, "prefabs/Coin.json", file));
    EXPECT_EQ(ContentFiles::Read(file, bytes, error, 4), Result::Refused);
    EXPECT_EQ(ContentFiles::Read(file, bytes, error, 16), Result::Ok);
    ContentFiles::Mapped mapped;
    EXPECT_EQ(ContentFiles::Map(file, mapped, error, 4), Result::Refused);
    EXPECT_EQ(ContentFiles::Map(file, mapped, error, 16), Result::Ok);
    ASSERT_TRUE(ContentFiles::Resolve(r, "prefabs", file));
    // A package cannot be listed: what ships in one is named by a file instead.
    EXPECT_EQ(ContentFiles::List(file).size(), packaged ? 0u : 3u);  // not the pipe
  }
  EXPECT_EQ(ContentFiles::RootName(root.string()), "content");
  EXPECT_EQ(ContentFiles::RootName(std::string(ContentFiles::kPackagedPrefix) + root.string() + "/"), "content");
}

// The whole game over a packaged root: a loader that joins paths itself instead of asking the
// layer would look for a file named "packaged:/..." and fail, so the run would differ.
TEST(ContentFilesGame, ALevelPlaysTheSameFromPackagedAssets) {
  const fs::path dir = test::FreshTempDir("content-packaged");
  const std::string content = fs::canonical(fs::path(BRENVOLT_SOURCE_TESTS) / ".." / "content").string();
  const std::string replay = std::string(BRENVOLT_SOURCE_TESTS) + "/replays/level01.json";
  const std::string args = "--headless --scene Game --level 0 --seconds 6 --input " + replay + " --content ";
  fs::create_directories(dir / "folder");
  fs::create_directories(dir / "packaged");
  const test::GameRun folder = test::RunGame(dir / "folder", args + content);
  const test::GameRun packaged =
      test::RunGame(dir / "packaged", args + std::string(ContentFiles::kPackagedPrefix) + content);
  EXPECT_EQ(folder.status, 0);
  EXPECT_EQ(packaged.status, 0);
  EXPECT_EQ(packaged.log, folder.log);
  EXPECT_EQ(packaged.report.dump(), folder.report.dump());
  EXPECT_NE(folder.log.find("async operation handle status succeeded"), std::string::npos);
  // No such package: the run stops with the content error status.
  EXPECT_EQ(test::RunGame(dir / "packaged", "--headless --content packaged:" + (dir / "nothing").string()).status, 3);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bv
