#pragma once
// The command line of the brenvolt executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bv::app {

struct Options {
  bool headless = false;
  bool showVersion = false;
  bool showHelp = false;
  bool strict = false;       // a level that fails to load ends the run with status 3
  std::string scene;         // empty: the first scene of the build list
  std::optional<int> level;  // with Game: the level index to play
  // Play from here: the Game run starts at checkpoint N (1 is the leftmost) or at a point X,Y of
  // the level instead of the start portal. At most one of the two.
  std::optional<int> checkpoint;
  std::optional<std::pair<float, float>> at;
  std::string inputFile;
  std::string recordFile;
  std::optional<double> seconds;
  std::string saveDir;     // empty: the platform default
  std::string contentDir;  // empty: found beside the executable or in the source tree
  uint64_t seed = 1;
  std::string screenshotFile;
  std::string logFile;
  std::string reportFile;
  std::string network;  // "none", "carrier" or "local"; empty: the device setting
};

struct ParseResult {
  Options options;
  std::string error;  // one line; empty when the arguments are good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace bv::app
