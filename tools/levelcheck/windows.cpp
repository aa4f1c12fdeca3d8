// brenvolt_replaywindows --level I --input FILE [--content DIR] [--centre OUT]: how far each event
// of a level replay (and each tap's release) can move either way, one frame at a time up to 0.4 s,
// with the level still finished. A window under 0.1 s wide is a spot where a person's
// timing fails: widen the landing there, or move the event to the middle of its window; --centre
// writes the replay with every event moved there, in order. --jitter-seed S --jittered OUT writes
// the replay as the jitter test plays it under seed S, for brenvolt_trace.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Paths.h"
#include "tools/levelcheck/ReplayRun.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kReach = 24;  // frames either way

int Usage() {
  std::cerr << "usage: brenvolt_replaywindows --level I --input FILE [--content DIR] [--centre OUT]\n"
               "                              [--jitter-seed S --jittered OUT]\n";
  return 2;
}

double Round(double t) { return std::round(t * 100) / 100; }

}  // namespace

int main(int argc, char** argv) {
  int level = -1;
  std::string input, content, centre, jittered;
  unsigned seed = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--level")
      level = std::atoi(value.c_str());
    else if (arg == "--input")
      input = value;
    else if (arg == "--content")
      content = value;
    else if (arg == "--centre")
      centre = value;
    else if (arg == "--jitter-seed")
      seed = static_cast<unsigned>(std::atoi(value.c_str()));
    else if (arg == "--jittered")
      jittered = value;
    else
      return Usage();
  }
  if (level < 0 || input.empty() || argc % 2 == 0) return Usage();
  const std::string root = bv::app::FindContentRoot(content, argv[0]);
  std::ifstream in(input);
  if (root.empty() || !in) return Usage();
  std::stringstream text;
  text << in.rdbuf();
  if (!jittered.empty()) {
    std::ofstream(jittered) << bv::levelplay::JitterScript(text.str(), seed, 0.05) << "\n";
    return 0;
  }
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object() || !doc["events"].is_array()) return Usage();
  bv::LaunchOptions launch;
  launch.requestedLevel = level;
  auto finishes = [&](const nlohmann::json& d) { return bv::levelplay::PlayReplay(root, launch, d.dump()).completed; };
  if (!finishes(doc)) {
    const bv::levelplay::ReplayRun run = bv::levelplay::PlayReplay(root, launch, doc.dump());
    std::printf("the replay does not finish level %d as it is (%s at x %.2f after %.2f s) %s\n", level + 1,
                run.died ? "died" : "still going", run.x, run.endTime, run.error.c_str());
    return 1;
  }
  nlohmann::json& events = doc["events"];
  for (size_t i = 0; i < events.size(); ++i) {
    for (int release = 0; release < 2; ++release) {
      nlohmann::json& e = events[i];
      if (release && !e.contains("tap")) continue;
      const char* key = release ? "hold" : "t";
      if (release && !e.contains("hold")) e["hold"] = 0.1;
      const double base = e[key].get<double>();
      int lo = 0, hi = 0;
      for (int d = 1; d <= kReach; ++d) {
        nlohmann::json trial = doc;
        trial["events"][i][key] = base - d * kFrame;
        if (trial["events"][i][key].get<double>() < (release ? kFrame : 0) || !finishes(trial)) break;
        lo = -d;
      }
      for (int d = 1; d <= kReach; ++d) {
        nlohmann::json trial = doc;
        trial["events"][i][key] = base + d * kFrame;
        if (!finishes(trial)) break;
        hi = d;
      }
      std::printf("event %2zu %-5s %6.2f: %+.3f .. %+.3f  (%.3f s wide)%s\n", i, release ? "hold" : "t", base,
                  lo * kFrame, hi * kFrame, (hi - lo + 1) * kFrame, (hi - lo + 1) * kFrame < 0.1 ? "  NARROW" : "");
      if (!centre.empty()) {
        e[key] = Round(base + (lo + hi) / 2.0 * kFrame);
        if (!finishes(doc)) e[key] = base;
      }
    }
  }
  if (!centre.empty()) {
    std::ofstream out(centre);
    out << "{\"events\": [\n";
    for (size_t i = 0; i < events.size(); ++i)
      out << "  " << events[i].dump(-1, ' ') << (i + 1 < events.size() ? ",\n" : "\n");
    out << "]}\n";
  }
  return 0;
}
