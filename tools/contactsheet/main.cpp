// brenvolt_contactsheet --out DIR [--content DIR] [--replays DIR] [--level N]: plays every shipped
// level headless with its replay (tests/replays/levelNN.json) and takes a 1280x720 screenshot at
// the start, whenever the replay takes a checkpoint, and as the end portal takes the runner in.
// Writes DIR/levelNN_K.png for each and DIR/contact_sheet.png with all of them, one row a level,
// to look the levels over at a glance after a change of art, camera or effects.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/Paths.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/backend/OffscreenBackend.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// A cell is 0.3 of a screenshot both ways (1280 to 384, 720 to 216), so the shots shrink without
// being stretched. Change both sizes together.
constexpr int kCellWidth = 384, kCellHeight = 216, kGap = 6;
constexpr double kFrame = 1.0 / 60.0;

// Exit code 2 means a bad command line. main returns 3 when the content is not found or a level
// cannot be played, and 1 when the sheet cannot be made.
int Usage() {
  std::cerr << "usage: brenvolt_contactsheet --out DIR [--content DIR] [--replays DIR] [--level N]\n";
  return 2;
}

struct Level {
  std::string name;  // "level03"
  int index = 0;
  fs::path replay;
  // Paths of the PNGs in the order they were taken. Shoot fills it and numbers the next file by
  // its size; WriteSheet lays it out as one row.
  std::vector<std::string> shots;
};

// A negative only takes every level. A level without a replay file is left out without a message.
std::vector<Level> FindLevels(const fs::path& content, const fs::path& replays, int only) {
  std::vector<Level> out;
  // The whole file name has to fit: level03.tmj gives the name level03 and index 2, while
  // level3.tmj is passed over.
  const std::regex pattern("level([0-9]{2})\\.tmj");
  for (const auto& entry : fs::directory_iterator(content / "levels")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, m, pattern)) continue;
    Level level{
        entry.path().stem().string(), std::stoi(m[1]) - 1, replays / (entry.path().stem().string() + ".json"), {}};
    if ((only < 0 || only == level.index) && fs::exists(level.replay)) out.push_back(level);
  }
  // directory_iterator gives its entries in no set order, and the order here becomes the order of
  // the rows in the sheet.
  std::sort(out.begin(), out.end(), [](const Level& a, const Level& b) { return a.index < b.index; });
  return out;
}

// Plays one level and writes its shots; false with a message when the level cannot be played.
bool Shoot(Level& level, const std::string& content, const fs::path& out, std::string& error) {
  bv::Log log;
  bool completed = false;
  log.AddSink([&completed](bv::LogLevel, std::string_view line) { completed = completed || line == "Level Complete"; });
  // Declared before runtime, like log, so that it is destroyed after it: the input keeps a plain
  // pointer to the script.
  std::unique_ptr<bv::InputScript> script = bv::InputScript::Load(level.replay.string(), error);
  if (!script) return false;
  bv::app::RuntimeOptions options;
  options.contentRoot = content;
  options.headless = true;
  options.launch.requestedLevel = level.index;
  auto runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
  if (!runtime) return false;
  runtime->input().AddSource(script.get());
  if (!runtime->LoadFirstScene("Game", error)) return false;
  auto backend = bv::OffscreenBackend::Create(kWidth, kHeight, &error);
  if (!backend) return false;

  bv::World& world = runtime->world();
  auto now = [&world] { return world.time().unscaledTimePrecise(); };
  // Moments to keep: the start, a little after each checkpoint is taken (the flag is up and the
  // view has settled), and partway into the portal's draw-in.
  std::vector<double> pending = {1.5};
  bv::Vector3 checkpoint{};
  bool checkpointKnown = false, portalSeen = false;
  double portalAt = 0;
  // The limits are in game time: 100 s for a replay that does not reach the exit, otherwise 0.6 s
  // past completion, which leaves room for the portal shot due after 0.35 s.
  while (now() < 100 && !(portalSeen && now() > portalAt + 0.6)) {
    // The picture shows the moment the frame ends, so the due time is compared with the clock one
    // frame ahead: the shot for 1.5 s is drawn by the frame going from about 1.483 to 1.5. The
    // 1e-9 keeps rounding in the summed frame times from making it a frame late.
    const bool shoot = !pending.empty() && now() + kFrame >= pending.front() - 1e-9;
    // Without a back end the frame is played but not drawn, so drawing is paid for only where a
    // picture is kept.
    runtime->renderer().setBackend(shoot ? backend.get() : nullptr);
    world.Frame(kFrame);
    if (shoot) {
      pending.erase(pending.begin());
      const std::string file = (out / (level.name + "_" + std::to_string(level.shots.size()) + ".png")).string();
      if (!backend->SaveScreenshot(file)) {
        error = "cannot write " + file + ": " + backend->lastError();
        return false;
      }
      level.shots.push_back(file);
    }
    // The first position seen is just the starting value, so it is remembered without a shot.
    // After that a changed position means a checkpoint was taken, though a change up to 1.5 s is
    // only stored.
    if (bv::LevelManager* manager = bv::LevelManager::instance.get()) {
      if (checkpointKnown && manager->lastCheckpoint != checkpoint && now() > 1.5) pending.push_back(now() + 0.6);
      checkpoint = manager->lastCheckpoint;
      checkpointKnown = true;
    }
    // The log sink sets completed during Frame and it stays set, so portalSeen makes this happen
    // once.
    if (completed && !portalSeen) {
      portalSeen = true;
      portalAt = now();
      pending.push_back(now() + 0.35);
    }
  }
  // backend is declared after runtime and so is destroyed first; the renderer has to let go of it
  // before that.
  runtime->renderer().setBackend(nullptr);
  // This is only a warning: the shots taken so far still go into the sheet.
  if (!portalSeen) std::cerr << "brenvolt_contactsheet: " << level.name << ": the replay did not reach the exit\n";
  return true;
}

bool WriteSheet(const std::vector<Level>& levels, const fs::path& out, std::string& error) {
  size_t columns = 1;
  for (const Level& l : levels) columns = std::max(columns, l.shots.size());
  // One gap comes before the first cell and one after each cell, so five columns are 5 * 390 + 6 =
  // 1956 pixels wide.
  const int width = static_cast<int>(columns) * (kCellWidth + kGap) + kGap;
  const int height = static_cast<int>(levels.size()) * (kCellHeight + kGap) + kGap;
  auto sheet = bv::OffscreenBackend::Create(width, height, &error);
  if (!sheet) return false;
  bv::SpriteLibrary sprites;
  sheet->Clear(bv::Color::FromBytes(0x2b, 0x2f, 0x3a));
  // Each shot is read back from its PNG and scaled into its cell. A level with fewer shots than
  // the widest row leaves plain background at the end of its own.
  for (size_t row = 0; row < levels.size(); ++row)
    for (size_t column = 0; column < levels[row].shots.size(); ++column) {
      bv::SpriteHandle shot = sprites.LoadFile(levels[row].shots[column], {}, &error);
      if (!shot || !shot->valid()) return false;
      const float x = static_cast<float>(kGap + column * (kCellWidth + kGap));
      const float y = static_cast<float>(kGap + row * (kCellHeight + kGap));
      sheet->DrawSprite(*shot, {x, y, static_cast<float>(kCellWidth), static_cast<float>(kCellHeight)}, {});
    }
  sheet->Present();
  const std::string file = (out / "contact_sheet.png").string();
  if (!sheet->SaveScreenshot(file)) {
    error = "cannot write " + file + ": " + sheet->lastError();
    return false;
  }
  std::cout << "contact sheet: " << file << " (" << levels.size() << " levels, one row each)\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, content, replays;
  int only = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Each option takes a value, so arguments are read in pairs, and a last one without a partner
    // is refused whatever it is.
    if (i + 1 >= argc) return Usage();
    std::string value = argv[++i];
    if (arg == "--out")
      out = value;
    else if (arg == "--content")
      content = value;
    else if (arg == "--replays")
      replays = value;
    else if (arg == "--level")
      try {
        // The number is the zero-based index, so 2 picks level03. stoi throws when the text does
        // not start with a number or the number is too large for an int.
        only = std::stoi(value);
      } catch (const std::exception&) {
        return Usage();
      }
    else
      return Usage();
  }
  if (out.empty()) return Usage();
  const std::string root = bv::app::FindContentRoot(content, argv[0]);
  if (root.empty()) {
    std::cerr << "brenvolt_contactsheet: content folder not found\n";
    return 3;
  }
  if (replays.empty()) replays = (fs::path(root) / ".." / "tests" / "replays").string();
  std::error_code ec;
  // The error code is not looked at: a folder that could not be made shows up as the first
  // screenshot that cannot be written.
  fs::create_directories(out, ec);
  std::vector<Level> levels = FindLevels(root, replays, only);
  if (levels.empty()) {
    std::cerr << "brenvolt_contactsheet: no level with a replay under " << root << " and " << replays << "\n";
    return 3;
  }
  std::string error;
  for (Level& level : levels) {
    // The first level that fails ends the program before the sheet is made; PNGs already written
    // stay.
    if (!Shoot(level, root, out, error)) {
      std::cerr << "brenvolt_contactsheet: " << level.name << ": " << error << "\n";
      return 3;
    }
    std::cout << level.name << ": " << level.shots.size() << " shots\n";
  }
  if (!WriteSheet(levels, out, error)) {
    std::cerr << "brenvolt_contactsheet: " << error << "\n";
    return 1;
  }
  return 0;
}
