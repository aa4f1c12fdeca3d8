#include "app/Application.h"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Paths.h"
#include "app/RunReport.h"
#include "platform/core/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentSceneLoader.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tweener.h"

namespace bv::app {

// The back ends a run uses; declared here so the header stays free of them.
// They are made before the world and go after it: the world's last destruction hooks reach them.
struct Application::Services {
  explicit Services(const std::string& contentRoot)
      : content(contentRoot), assets(contentRoot), scenes(content) {}
  std::unique_ptr<KeyValueStore> store;
  ContentLibrary content;
  AssetLoader assets;
  ContentSceneLoader scenes;
  Input input;
  std::unique_ptr<InputScript> script;
  Tweener tweener;
  std::unique_ptr<Audio> audio;
  ~Services() { KeyValueStore::Install(nullptr); }
};

Application::Application(Options options, std::string executablePath)
    : options_(std::move(options)), executablePath_(std::move(executablePath)) {}

Application::~Application() {
  world_.reset();  // components go before the systems they use
  services_.reset();
}

int Application::Run() {
  if (int status = SetUp(); status != 0) return status;
  int status = options_.headless ? RunHeadless() : RunWindowed();
  WriteReport();
  return status;
}

int Application::SetUp() {
  log_.KeepHistory(false);
  log_.AddSink([](LogLevel level, std::string_view line) { std::cout << Log::Format(level, line) << '\n'; });
  if (!options_.logFile.empty()) {
    logFile_.open(options_.logFile, std::ios::out | std::ios::trunc);
    if (!logFile_) {
      std::cerr << "brenvolt: cannot write the log file " << options_.logFile << "\n";
      return 2;
    }
    log_.AddSink([this](LogLevel level, std::string_view line) { logFile_ << Log::Format(level, line) << '\n'; });
  }

  contentRoot_ = FindContentRoot(options_.contentDir, executablePath_);
  if (contentRoot_.empty()) {
    std::cerr << "brenvolt: content folder "
              << (options_.contentDir.empty() ? std::string("not found") : "'" + options_.contentDir + "' is missing or unreadable")
              << "\n";
    return 3;
  }
  saveDir_ = options_.saveDir.empty() ? DefaultSaveDir() : options_.saveDir;

  services_ = std::make_unique<Services>(contentRoot_);
  if (!services_->scenes.error().empty()) {
    std::cerr << "brenvolt: " << services_->scenes.error() << "\n";
    return 3;
  }
  services_->store = KeyValueStore::Open(saveDir_, log_);
  KeyValueStore::Install(services_->store.get());
  world_ = std::make_unique<World>(log_, options_.seed);
  world_->time().setFixedDeltaTime(1.f / 50.f);
  world_->SetSceneLoader(&services_->scenes);
  // Input first: every later phase of the frame sees this frame's input.
  world_->AddSystem(&services_->input);
  services_->input.setLog(&log_);
  if (!options_.inputFile.empty()) {
    std::string error;
    services_->script = InputScript::Load(options_.inputFile, error);
    if (!services_->script) {
      std::cerr << "brenvolt: " << error << "\n";
      return 3;
    }
    services_->input.AddSource(services_->script.get());
  }
  world_->AddSystem(&services_->assets);
  world_->AddSystem(&services_->content);
  // Headless runs are deterministic: a level load always completes in the next frame.
  services_->assets.setWaitForCompletion(options_.headless);
  world_->AddSystem(&services_->tweener);

  // Headless runs never touch a sound device; a window without one plays silently.
  std::unique_ptr<AudioDevice> device;
  if (!options_.headless) {
    std::string error;
    device = MixerAudioDevice::Open(error);
    if (!device) log_.Warning("no sound device (" + error + "); playing without sound");
  }
  if (!device) device = std::make_unique<SilentAudioDevice>();
  services_->audio = std::make_unique<Audio>(std::move(device), log_);
  world_->AddSystem(services_->audio.get());

  std::string scene = options_.scene;
  if (scene.empty()) {
    const auto& build = services_->scenes.BuildScenes();
    if (build.empty()) {
      std::cerr << "brenvolt: the content has no scenes to start with\n";
      return 3;
    }
    scene = build.front();
  }
  if (!world_->HasScene(scene)) {
    std::cerr << "brenvolt: no scene named '" << scene << "' in " << contentRoot_ << "/scenes\n";
    return 3;
  }
  std::string error;
  if (!world_->LoadSceneNow(scene, &error)) {
    std::cerr << "brenvolt: " << error << "\n";
    return 3;
  }
  return 0;
}

bool Application::FinishedAfter(double seconds) const {
  // The run's own clock: frames × 1/60 headless, so a paused game still ends.
  return world_->time().unscaledTimePrecise() >= seconds - 1e-9;
}

int Application::RunHeadless() {
  constexpr double kFrame = 1.0 / 60.0;
  const double seconds = options_.seconds.value_or(60.0);
  while (!FinishedAfter(seconds)) world_->Frame(kFrame);
  return 0;
}

int Application::RunWindowed() {
  std::cerr << "brenvolt: no window back end in this build; use --headless\n";
  return 2;
}

void Application::WriteReport() {
  if (options_.reportFile.empty() || !world_) return;
  nlohmann::json report = BuildRunReport(*world_);
  std::ofstream out(options_.reportFile, std::ios::out | std::ios::trunc);
  if (!out) {
    log_.Error("cannot write the report to " + options_.reportFile);
    return;
  }
  out << report.dump(2) << '\n';
}

}  // namespace bv::app
