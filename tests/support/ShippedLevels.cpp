/*
 * Lists the level maps in the content folder and sorts them by index, since directory iteration
 * promises no order. Each level's replay path is built from its name.
 */
#include "tests/support/ShippedLevels.h"

#include <algorithm>
#include <regex>

namespace bv::test {

namespace fs = std::filesystem;

fs::path ShippedLevel::replay() const { return fs::path(BRENVOLT_SOURCE_TESTS) / "replays" / (name + ".json"); }

std::vector<ShippedLevel> ShippedLevels() {
  std::vector<ShippedLevel> out;
  const std::regex pattern("level([0-9]{2})\\.tmj");
  for (const auto& entry : fs::directory_iterator(fs::path(BRENVOLT_SOURCE_CONTENT) / "levels")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    // level03.tmj gives name "level03" and index 2; level3.tmj is passed over because two digits
    // are required.
    if (std::regex_match(file, m, pattern)) out.push_back({entry.path().stem().string(), std::stoi(m[1]) - 1});
  }
  std::sort(out.begin(), out.end(), [](const ShippedLevel& a, const ShippedLevel& b) { return a.index < b.index; });
  return out;
}

}  // namespace bv::test
