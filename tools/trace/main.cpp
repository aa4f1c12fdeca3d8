// brenvolt_trace --level N --input FILE [--seconds S] [--every S] [--content DIR]: plays a level of
// the Game scene headless with an input file (as `brenvolt --headless --scene Game` does) and
// prints the character's state every `--every` seconds of the run's clock, with the log lines in
// between. For writing and mending level replays: where the character is when a jump goes wrong.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameRuntime.h"
#include "app/Paths.h"
#include "app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: brenvolt_trace --level N --input FILE [--seconds S] [--every S] [--content DIR]\n";
  return 2;
}

// The flags that are set, as one word each.
std::string Flags(const nlohmann::json& player) {
  std::string out;
  for (auto& [key, value] : player.items())
    if (value.is_boolean() && value.get<bool>()) out += " " + key;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int level = 0;
  std::string input, content;
  double seconds = 90, every = 0.1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    std::string value = argv[++i];
    try {
      if (arg == "--level")
        level = std::stoi(value);
      else if (arg == "--input")
        input = value;
      else if (arg == "--seconds")
        seconds = std::stod(value);
      else if (arg == "--every")
        every = std::stod(value);
      else if (arg == "--content")
        content = value;
      else
        return Usage();
    } catch (const std::exception&) {
      return Usage();
    }
  }

  bv::Log log;
  double clock = 0;
  std::string lastLine;  // the input logs its state every frame: print a line only when it changes
  log.AddSink([&clock, &lastLine](bv::LogLevel level, std::string_view line) {
    std::string text = bv::Log::Format(level, line);
    if (text == lastLine) return;
    lastLine = text;
    std::printf("%7.2f  | %s\n", clock, text.c_str());
  });
  std::string root = bv::app::FindContentRoot(content, argv[0]);
  if (root.empty()) {
    std::cerr << "brenvolt_trace: content folder not found\n";
    return 3;
  }
  fs::path save = fs::temp_directory_path() / ("brenvolt-trace-" + std::to_string(::getpid()));
  auto store = bv::KeyValueStore::Open(save.string(), log);

  std::unique_ptr<bv::InputScript> script;
  if (!input.empty()) {
    std::string error;
    script = bv::InputScript::Load(input, error);
    if (!script) {
      std::cerr << "brenvolt_trace: " << error << "\n";
      return 3;
    }
  }
  bv::app::RuntimeOptions options;
  options.contentRoot = root;
  options.headless = true;
  options.store = store.get();
  options.launch.requestedLevel = level;
  std::string error;
  auto runtime = bv::app::GameRuntime::Create(std::move(options), log, error);
  if (!runtime) {
    std::cerr << "brenvolt_trace: " << error << "\n";
    return 3;
  }
  if (script) runtime->input().AddSource(script.get());
  if (!runtime->LoadFirstScene("Game", error)) {
    std::cerr << "brenvolt_trace: " << error << "\n";
    return 3;
  }

  double nextPrint = 0;
  while (clock < seconds - 1e-9) {
    runtime->world().Frame(1.0 / 60.0);
    clock = runtime->world().time().unscaledTimePrecise();
    if (clock + 1e-9 < nextPrint) continue;
    nextPrint += every;
    nlohmann::json report = bv::app::BuildRunReport(runtime->world());
    const nlohmann::json& p = report["player"];
    if (!p.is_object() || !p.contains("position")) continue;
    std::printf("%7.2f  x %8.3f  y %7.3f  vx %7.2f  vy %7.2f %s\n", clock, p["position"][0].get<double>(),
                p["position"][1].get<double>(), p["velocity"][0].get<double>(), p["velocity"][1].get<double>(),
                Flags(p).c_str());
  }
  runtime.reset();
  store.reset();
  fs::remove_all(save);
  return 0;
}
