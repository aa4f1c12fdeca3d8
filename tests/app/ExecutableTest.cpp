// Runs the real executable as a player or CI would, and checks exit codes, logs and reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// The exit code, or -1 when the shell did not exit normally, with stdout and stderr merged in one
// string.
struct ProcessRun {
  int status;
  std::string output;
};

// Gives each test its own empty folder for saves, reports and captured output. The process id and
// the test name in its path keep tests running in parallel apart.
class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("brenvolt-exe-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id could hold a prefs.sqlite or a report,
    // and the test would then read stale results.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Runs after a failed ASSERT as well, so a failing test leaves no folder behind.
  void TearDown() override { fs::remove_all(dir); }

  // `env` goes before the command: "NAME=value ...".
  ProcessRun Exec(const std::string& args, const std::string& env = "") {
    fs::path out = dir / "out.txt";
    // The shell splits this line, so a value with spaces in args needs its own quotes. Stdout is
    // redirected first and stderr then joins it; the other way round, stderr would miss the file.
    std::string cmd = env + " " + std::string(BRENVOLT_BINARY) + " " + args + " >" + out.string() + " 2>&1";
    int raw = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    // std::system returns a wait status, not the exit code: on Linux, exit code 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
  }
  // Needs an earlier Exec that passed --report with this same path; a missing or malformed file
  // makes parse throw, which fails the test.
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
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // version number free to change.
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
  // So tight a tolerance leaves no room for an extra frame or for wall-clock jitter.
  EXPECT_NEAR(report["realTime"].get<double>(), 2.0, 1e-6);
  EXPECT_TRUE(report["store"].is_object());
  std::ifstream log(dir / "log.txt");
  std::stringstream ss;
  ss << log.rdbuf();
  EXPECT_NE(ss.str().find("spawned 3"), std::string::npos);
}

TEST_F(ExecutableTest, AnOutputThatCannotBeWrittenFailsTheRunNamingTheFile) {
  // The two targets fail at different moments. The missing parent folder makes opening the file
  // fail, while /dev/full opens normally and refuses the data, which a buffered writer may learn
  // only when it flushes or closes.
  const std::string missing = (dir / "no-such-folder" / "out").string();
  const struct {
    const char* option;
    std::string file;
  } cases[] = {
      {"--report", "/dev/full"},     {"--report", missing},     {"--log", "/dev/full"},
      {"--screenshot", "/dev/full"}, {"--screenshot", missing},
  };
  for (const auto& c : cases) {
    ProcessRun r =
        Exec("--headless --scene Sample --seconds 0.5 --save-dir " + dir.string() + " " + c.option + " " + c.file);
    EXPECT_NE(r.status, 0) << c.option << " " << c.file << ": " << r.output;
    EXPECT_NE(r.output.find("brenvolt: cannot write the"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.file), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("screenshot written"), std::string::npos) << r.output;
  }
  // The counterpart to the failures: the same run with a writable path must succeed, and the size
  // check rules out an empty or barely started image.
  ProcessRun written = Exec("--headless --scene Sample --seconds 0.5 --save-dir " + dir.string() + " --screenshot " +
                            (dir / "s.png").string());
  EXPECT_EQ(written.status, 0) << written.output;
  EXPECT_GT(fs::file_size(dir / "s.png"), 1000u);
}

// Asks for the same refusal headless and windowed. SDL's dummy drivers let the windowed run start
// without a display or sound card, and XDG_CACHE_HOME inside dir gives it a cache of its own. The
// expected text stops before the number of levels, so adding a level does not break the test.
TEST_F(ExecutableTest, ALevelTheGameDoesNotHaveIsABadArgument) {
  ProcessRun r = Exec("--headless --scene Game --level 999 --seconds 0.5 --save-dir " + dir.string());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("brenvolt: bad value '999' for --level: the game has "), std::string::npos) << r.output;
  // In a window the scene's sprites are already rendering into an empty cache when the launch
  // stops: the run still ends with the same status, its writes finished.
  ProcessRun windowed = Exec("--scene Game --level 999 --save-dir " + dir.string(),
                             "SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=" +
                                 (dir / "cache").string());
  EXPECT_EQ(windowed.status, 2) << windowed.output;
  EXPECT_NE(windowed.output.find("brenvolt: bad value '999' for --level"), std::string::npos) << windowed.output;
}

// Under a file-size limit the first save used to kill the game with SIGXFSZ.
TEST_F(ExecutableTest, AFileSizeLimitMakesSavingFailNotTheGame) {
  // The limit is set in a subshell, so the output goes through a pipe to a file it does not bind.
  const std::string cmd = "(ulimit -f 0; " + std::string(BRENVOLT_BINARY) +
                          " --headless --scene Sample --seconds 0.5 --save-dir " + dir.string() +
                          " 2>&1; echo status $?) | cat";
  // The single quotes keep $? from the outer shell, so the inner one expands it right after the
  // game ends. The pipeline's own status is that of cat, which is why the game's is echoed into
  // the text and looked up there.
  const int raw = std::system(("sh -c '" + cmd + "' >" + (dir / "limit.txt").string() + " 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  std::ifstream in(dir / "limit.txt");
  std::stringstream out;
  out << in.rdbuf();
  EXPECT_NE(out.str().find("status 0"), std::string::npos) << out.str();  // not 153: SIGXFSZ
  EXPECT_NE(out.str().find("progress will not be saved"), std::string::npos) << out.str();
  // A fresh save file that cannot grow is not a damaged one.
  EXPECT_EQ(out.str().find("not a usable prefs database"), std::string::npos) << out.str();
  // The move that the garbage store test expects must not happen here.
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.corrupt-1"));
}

TEST_F(ExecutableTest, GarbageStoreIsMovedAsideAndTheRunGoesOnWithDefaults) {
  {
    // The inner block closes the stream, so the bytes are on disk before the game opens the file.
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
