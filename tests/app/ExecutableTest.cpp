// Runs the real executable as a player or CI would, and checks exit codes, logs and reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
namespace fs = std::filesystem;

struct ProcessRun {
  int status;
  std::string output;
};

class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("brenvolt-exe-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  ProcessRun Exec(const std::string& args) {
    fs::path out = dir / "out.txt";
    std::string cmd = std::string(BRENVOLT_BINARY) + " " + args + " >" + out.string() + " 2>&1";
    int raw = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
  }
  nlohmann::json Report() {
    std::ifstream in(dir / "r.json");
    return nlohmann::json::parse(in);
  }
  fs::path dir;
};

TEST_F(ExecutableTest, ExitCodesForArgumentsAndMissingContent) {
  EXPECT_EQ(Exec("--no-such-flag").status, 2);
  ProcessRun v = Exec("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.output.rfind("brenvolt ", 0), 0u);
  ProcessRun missing = Exec("--headless --scene NoSuchScene --save-dir " + dir.string());
  EXPECT_EQ(missing.status, 3);
  EXPECT_NE(missing.output.find("NoSuchScene"), std::string::npos);
  EXPECT_EQ(Exec("--headless --content " + (dir / "nope").string()).status, 3);
}

TEST_F(ExecutableTest, SampleSceneRunsAndWritesTheReport) {
  ProcessRun r = Exec("--headless --scene Sample --seconds 2 --save-dir " + dir.string() + " --report " +
                      (dir / "r.json").string() + " --log " + (dir / "log.txt").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("spawned 3"), std::string::npos);
  nlohmann::json report = Report();
  EXPECT_EQ(report["scene"], "Sample");
  EXPECT_NEAR(report["realTime"].get<double>(), 2.0, 1e-6);
  EXPECT_TRUE(report["store"].is_object());
  std::ifstream log(dir / "log.txt");
  std::stringstream ss;
  ss << log.rdbuf();
  EXPECT_NE(ss.str().find("spawned 3"), std::string::npos);
}

TEST_F(ExecutableTest, GarbageStoreIsMovedAsideAndTheRunGoesOnWithDefaults) {
  {
    std::ofstream garbage(dir / "prefs.sqlite", std::ios::binary);
    garbage << "this is not a database at all, just some bytes";
  }
  ProcessRun r = Exec("--headless --scene Sample --seconds 0.5 --save-dir " + dir.string() + " --report " +
                      (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "prefs.sqlite.corrupt-1"));
  EXPECT_TRUE(Report()["store"].empty());
}

}  // namespace
