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
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tweener.h"

namespace bv::app {

// The back ends a run uses; declared here so the header stays free of them.
struct Application::Services {
  std::unique_ptr<KeyValueStore> store;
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

  services_ = std::make_unique<Services>();
  services_->store = KeyValueStore::Open(saveDir_, log_);
  KeyValueStore::Install(services_->store.get());
  world_ = std::make_unique<World>(log_, options_.seed);
  world_->time().setFixedDeltaTime(1.f / 50.f);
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
