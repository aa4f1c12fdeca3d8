#pragma once
// The levels the game ships, found from the map files on disk (content/levels/levelNN.tmj), each
// with the replay that finishes it (tests/replays/levelNN.json). For tests run once per level.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace bv::test {

struct ShippedLevel {
  std::string name;  // "level03"
  int index = 0;     // 2, as --level takes it
  std::filesystem::path replay() const;
};

// In level order.
std::vector<ShippedLevel> ShippedLevels();

// Test names print the level's name.
inline void PrintTo(const ShippedLevel& level, std::ostream* out) { *out << level.name; }

}  // namespace bv::test
