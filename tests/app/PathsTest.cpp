// Where the game finds its content: the folder asked for, else beside the executable, one level
// up, an installed prefix's share/brenvolt/content, and last the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Paths.h"
#include "tests/support/GameRun.h"

namespace bv {
namespace {
namespace fs = std::filesystem;

TEST(Paths, ContentIsFoundInItsLookupOrder) {
  const fs::path dir = test::FreshTempDir("paths");
  const fs::path exe = dir / "prefix" / "bin" / "brenvolt";
  fs::create_directories(exe.parent_path());
  std::ofstream(exe) << "";
  const fs::path beside = dir / "prefix" / "bin" / "content";
  const fs::path above = dir / "prefix" / "content";
  const fs::path installed = dir / "prefix" / "share" / "brenvolt" / "content";
  const fs::path asked = dir / "mine";
  struct Case {
    std::vector<fs::path> present;  // content folders with a scenes/ folder
    std::string requested;
    std::string expected;  // "" none, "source": the source tree's
  };
  const Case cases[] = {
      {{beside, above, installed}, "", beside.string()},
      {{above, installed}, "", above.string()},
      {{installed}, "", installed.string()},
      {{}, "", "source"},
      {{beside}, asked.string(), ""},  // asked for and missing: no fallback
      {{beside, asked}, asked.string(), asked.string()},
      {{beside}, "packaged:" + (dir / "none").string(), ""},
      {{asked}, "packaged:" + asked.string(), "packaged:" + asked.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    for (const fs::path& p : {beside, above, installed, asked}) fs::remove_all(p);
    for (const fs::path& p : c.present) {
      fs::create_directories(p / "scenes");
      std::ofstream(p / "scenes" / "build.json") << "[]";
    }
    const std::string expected = c.expected == "source" ? std::string(BRENVOLT_SOURCE_CONTENT) : c.expected;
    EXPECT_EQ(app::FindContentRoot(c.requested, exe.string()), expected);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bv
