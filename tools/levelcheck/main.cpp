// brenvolt_levelcheck [--content DIR] [--pages [--replays DIR]] [FILES...]: checks level maps
// (default: every levels/level*.tmj of the content folder). Prints one line per problem and exits
// 1, or a summary and exits 0. A map passes when it reads, builds in a throwaway world (prefabs,
// settings and references all resolve), has exactly one PortalStart and one PortalEnd, and keeps
// all its geometry inside the map. Checking the whole folder also checks that the Game scene
// plays the level files in their numbered order. With --pages, a passing set of levels is also
// played under its replays (levelNN.json) and printed as a Markdown table, one row per level.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/flow/LaunchOptions.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"
#include "tools/levelcheck/ReplayRun.h"

namespace fs = std::filesystem;

namespace {

constexpr float kSlack = 1e-3f;  // rounding of pixel coordinates

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

void Lines(const std::string& text, std::vector<std::string>& out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// What building a level's objects loads their sprites and animations with, shared by every map.
struct AssetLibraries {
  bv::SpriteLibrary sprites;
  bv::AnimationLibrary animations;
};

void Check(bv::ContentLibrary& library, AssetLibraries& assets, const std::string& path,
           std::vector<std::string>& problems) {
  bv::TiledMap map = bv::TiledMapReader(library).ReadFile(path);
  problems.insert(problems.end(), map.errors.begin(), map.errors.end());
  if (map.pixelsPerUnit <= 0) return;  // not even a map: nothing more to look at

  int starts = 0, ends = 0;
  for (const bv::TiledMap::Object& o : map.objects) {
    std::string kind = o.prefabPath.empty() ? "" : fs::path(o.prefabPath).stem().string();
    starts += kind == "PortalStart";
    ends += kind == "PortalEnd";
    if (o.min.x < -kSlack || o.min.y < -kSlack || o.max.x > map.size.x + kSlack || o.max.y > map.size.y + kSlack)
      problems.push_back(map.display + ": " + o.place + ": lies outside the map (x " + Number(o.min.x) + " to " +
                         Number(o.max.x) + ", y " + Number(o.min.y) + " to " + Number(o.max.y) + "; the map is " +
                         Number(map.size.x) + " by " + Number(map.size.y) + ")");
  }
  if (starts != 1)
    problems.push_back(map.display + ": expected exactly one PortalStart, found " + std::to_string(starts));
  if (ends != 1) problems.push_back(map.display + ": expected exactly one PortalEnd, found " + std::to_string(ends));

  if (!map.ok()) return;
  bv::Log log;
  bv::World world(log);
  world.Provide(&library);
  world.Provide(&assets.sprites);
  world.Provide(&assets.animations);
  std::vector<bv::SceneObject*> made;
  std::string error;
  if (!library.Build(world, *map.tree, nullptr, std::nullopt, &made, &error)) Lines(error, problems);
}

// The levels the Game scene's LevelLoader plays, in order (empty when the scene lists none).
void FindLevelList(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_object()) {
    if (node.value("type", "") == "LevelLoader" && node.contains("settings") && node["settings"].contains("levels"))
      for (const nlohmann::json& level : node["settings"]["levels"])
        if (level.is_string()) out.push_back(level.get<std::string>());
    for (const auto& [key, value] : node.items()) FindLevelList(value, out);
  } else if (node.is_array()) {
    for (const nlohmann::json& value : node) FindLevelList(value, out);
  }
}

// The Game scene must play exactly level01.tmj, level02.tmj, ... in that order: a level file that
// is not listed is never played, and one listed out of order is played as the wrong level number.
void CheckPlayOrder(const std::string& content, const std::vector<std::string>& files,
                    std::vector<std::string>& problems) {
  const fs::path scene = fs::path(content) / "scenes" / "Game.json";
  std::ifstream in(scene);
  if (!in) return;  // a content folder without the game scene (tests' own maps)
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
  std::vector<std::string> listed;
  FindLevelList(doc, listed);
  for (size_t i = 0; i < files.size(); ++i) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "levels/level%02zu.tmj", i + 1);
    if (files[i] != expected)
      problems.push_back(files[i] +
                         ": level files must be numbered level01.tmj, level02.tmj, ... without gaps (expected " +
                         expected + ")");
  }
  if (listed != files) {
    std::string have, want;
    for (const std::string& l : listed) have += " " + l;
    for (const std::string& f : files) want += " " + f;
    problems.push_back(scene.string() + ": the LevelLoader's levels must list every level file in order;\n  listed:" +
                       have + "\n  files: " + want);
  }
}

// A path on disk inside the content folder, or one relative to it, as a content path.
bool ContentPath(const fs::path& root, const std::string& arg, std::string& out) {
  std::error_code ec;
  if (fs::exists(arg, ec)) {
    fs::path rel = fs::weakly_canonical(arg, ec).lexically_relative(fs::weakly_canonical(root, ec));
    return bv::ContentLibrary::Normalize(rel.generic_string(), out);
  }
  return bv::ContentLibrary::Normalize(arg, out);
}

// What every level has, so a page names only what sets it apart.
const std::set<std::string> kEveryLevel = {"Ground",      "GroundStep", "GroundHigh", "GroundTall", "Platform",
                                           "PortalStart", "PortalEnd",  "Checkpoint", "Coin",       "MessageTrigger"};

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

// One row of the level pages: the map's own figures and what its replay does with them.
bool Page(bv::ContentLibrary& library, const std::string& path, const fs::path& replays, std::string& row) {
  bv::TiledMap map = bv::TiledMapReader(library).ReadFile(path);
  const std::string name = fs::path(path).stem().string();
  const int index = std::stoi(name.substr(5)) - 1;
  std::vector<float> checkpoints;
  std::set<std::string> elements;
  int coins = 0;
  for (const bv::TiledMap::Object& o : map.objects) {
    const std::string kind = o.prefabPath.empty() ? "" : fs::path(o.prefabPath).stem().string();
    if (kind == "Coin") ++coins;
    if (kind == "Checkpoint") checkpoints.push_back(o.position.x);
    if (!kind.empty() && !kEveryLevel.count(kind)) elements.insert(kind);
  }
  std::sort(checkpoints.begin(), checkpoints.end());

  std::ifstream in(replays / (name + ".json"));
  if (!in) {
    std::printf("%s: no replay %s\n", map.display.c_str(), (replays / (name + ".json")).string().c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  bv::LaunchOptions launch;
  launch.requestedLevel = index;
  const bv::levelplay::ReplayRun run = bv::levelplay::PlayReplay(library.root(), launch, text.str());
  if (!run.error.empty() || !run.completed) {
    std::printf("%s: its replay does not finish it%s%s\n", map.display.c_str(), run.error.empty() ? "" : ": ",
                run.error.c_str());
    return false;
  }
  double longest = 0, from = 0;
  for (const bv::levelplay::CheckpointTaken& c : run.checkpoints) {
    longest = std::max(longest, c.time - from);
    from = c.time;
  }
  longest = std::max(longest, run.endTime - from);

  std::string at;
  for (float x : checkpoints) at += (at.empty() ? "" : ", ") + Number(x);
  std::string uses;
  for (const std::string& e : elements) uses += (uses.empty() ? "" : ", ") + e;
  row = "| " + std::to_string(index + 1) + " | " + Number(map.size.x) + " | " + Seconds(run.endTime) + " | " +
        std::to_string(checkpoints.size()) + (at.empty() ? "" : " (x " + at + ")") + " | " + Seconds(longest) + " | " +
        std::to_string(run.coins) + " of " + std::to_string(coins) + " | " + (uses.empty() ? "-" : uses) + " |";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string content = "content", replays;
  bool pages = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--replays" && i + 1 < argc) {
      replays = argv[++i];
    } else if (a == "--pages") {
      pages = true;
    } else if (a == "--help" || a == "-h" || (!a.empty() && a[0] == '-')) {
      std::printf("usage: brenvolt_levelcheck [--content DIR] [--pages [--replays DIR]] [FILES...]\n");
      return a == "--help" || a == "-h" ? 0 : 2;
    } else {
      args.push_back(a);
    }
  }

  std::vector<std::string> problems, levels;
  for (const std::string& a : args) {
    std::string rel;
    if (ContentPath(content, a, rel))
      levels.push_back(rel);
    else
      problems.push_back(a + ": not inside the content folder '" + content + "'");
  }
  if (args.empty()) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(content) / "levels", ec)) {
      std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name.rfind("level", 0) == 0 && entry.path().extension() == ".tmj")
        levels.push_back("levels/" + name);
    }
    std::sort(levels.begin(), levels.end());
    if (levels.empty()) {
      std::printf("levelcheck: no levels (levels/level*.tmj) in '%s'; nothing to check\n", content.c_str());
      return 0;
    }
    CheckPlayOrder(content, levels, problems);
  }

  bv::ContentLibrary library(content);
  AssetLibraries assets;
  for (const std::string& level : levels) {
    try {
      Check(library, assets, level, problems);
    } catch (const std::exception& e) {
      problems.push_back(library.Display(level) + ": cannot check: " + e.what());
    }
  }
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty()) return 1;
  if (!pages) {
    std::printf("levelcheck: %zu level(s) pass\n", levels.size());
    return 0;
  }
  // The replays sit beside the content folder in the source tree: content/../tests/replays.
  const fs::path replayDir = replays.empty() ? fs::path(content) / ".." / "tests" / "replays" : fs::path(replays);
  std::vector<std::string> rows;
  for (const std::string& level : levels) {
    std::string row;
    if (!Page(library, level, replayDir, row)) return 1;
    rows.push_back(row);
  }
  std::printf(
      "| level | width (units) | replay finishes in | checkpoints | longest stretch between checkpoints | "
      "coins on the replay's route | elements beyond ground, portals, checkpoints, coins and hints |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const std::string& row : rows) std::printf("%s\n", row.c_str());
  return 0;
}
