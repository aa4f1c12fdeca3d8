/*
 * Runs the game binary through the shell, waits for it, then gathers its exit status, log text and
 * parsed report from the given folder.
 */
#include "tests/support/GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bv::test {

namespace fs = std::filesystem;

fs::path FreshTempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("brenvolt-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

GameRun RunGame(const fs::path& dir, const std::string& arguments) {
  const std::string cmd = std::string(BRENVOLT_BINARY) + " " + arguments + " --save-dir " + (dir / "save").string() +
                          " --report " + (dir / "r.json").string() + " --log " + (dir / "log.txt").string() +
                          " > /dev/null 2>&1";
  GameRun run;
  const int raw = std::system(cmd.c_str());
  // If system() cannot start a child it returns -1, which does not decode as a normal exit, so
  // status is -1 then too.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream text;
  text << std::ifstream(dir / "log.txt").rdbuf();
  run.log = text.str();
  // Passing false turns parse exceptions off, so a half-written report becomes a discarded value.
  if (std::ifstream in(dir / "r.json"); in) run.report = nlohmann::json::parse(in, nullptr, false);
  return run;
}

}  // namespace bv::test
