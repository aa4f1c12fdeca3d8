#pragma once
// The built executable run as a player or CI would: its exit status, its log and its report.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace bv::test {

struct GameRun {
  int status = -1;
  std::string log;
  nlohmann::json report;  // discarded (not an object) when the run wrote none
};

// A fresh, empty folder under the system's temp folder, named after the test and this process.
std::filesystem::path FreshTempDir(const std::string& name);

// Runs the executable with `arguments`, its save folder, log and report kept in dir; the console
// output is dropped.
GameRun RunGame(const std::filesystem::path& dir, const std::string& arguments);

}  // namespace bv::test
