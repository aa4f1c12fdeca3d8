#include "app/Application.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>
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
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/SdlInputSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowBackend.h"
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
  std::unique_ptr<InputRecorder> recorder;
  std::unique_ptr<RenderBackend> backend;
  Renderer renderer;
  Tweener tweener;
  std::unique_ptr<Audio> audio;
  ~Services() { KeyValueStore::Install(nullptr); }
};

Application::Application(Options options, std::string executablePath)
    : options_(std::move(options)), executablePath_(std::move(executablePath)) {}

Application::~Application() {
  // The physics world is made for its world and leaves it first; its bodies' owners cope.
  if (world_ && physics_) world_->RemoveSystem(physics_.get());
  physics_.reset();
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
  physics_ = std::make_unique<PhysicsWorld>(*world_);
  world_->AddSystem(physics_.get());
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
  world_->AddSystem(&services_->renderer);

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
  const double seconds = options_.seconds.value_or(kDefaultHeadlessSeconds);
  // Drawing costs far more than simulating, so a headless run draws only the frame it keeps.
  while (!FinishedAfter(seconds)) {
    const bool last = FinishedAfter(seconds - kFrame);
    if (last && !options_.screenshotFile.empty() && !services_->backend) {
      std::string error;
      services_->backend = OffscreenBackend::Create(1280, 720, &error);
      if (!services_->backend) log_.Error("no offscreen renderer: " + error);
      services_->renderer.setBackend(services_->backend.get());
    }
    world_->Frame(kFrame);
  }
  if (!options_.screenshotFile.empty()) SaveScreenshot();
  return 0;
}

void Application::SaveScreenshot() {
  RenderBackend* backend = services_->renderer.backend();
  if (!backend) return;
  if (backend->SaveScreenshot(options_.screenshotFile))
    log_.Info("screenshot written to " + options_.screenshotFile);
  else
    log_.Error("cannot write the screenshot " + options_.screenshotFile + ": " + backend->lastError());
}

int Application::RunWindowed() {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    log_.Error(std::string("SDL cannot start: ") + SDL_GetError());
    return 1;
  }
  std::string error;
  auto window = WindowBackend::Create({}, &error);
  if (!window) {
    std::cout << "brenvolt: cannot open a window (" << error << "); running headless instead\n";
    SDL_Quit();
    return RunHeadless();
  }
  WindowBackend* win = window.get();
  services_->backend = std::move(window);
  services_->renderer.setBackend(win);
  services_->renderer.setPresentEachFrame(false);
  if (!options_.recordFile.empty()) {
    services_->recorder = std::make_unique<InputRecorder>(options_.recordFile);
    services_->input.AddListener(services_->recorder.get());
  }

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool running = true;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) win->ToggleFullscreen();
      FeedSdlEvent(services_->input, event);
    }
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    world_->Frame(dt);
    const bool finishing = !running || (options_.seconds && FinishedAfter(*options_.seconds));
    if (finishing && !options_.screenshotFile.empty()) SaveScreenshot();  // drawn, not yet presented
    win->Present();
    if (finishing) break;

    // Without vsync (software renderers) cap the frame rate instead of spinning a core.
    int fps = world_->time().targetFrameRate() > 0 ? world_->time().targetFrameRate() : 60;
    auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
  }
  if (services_->recorder) {
    if (!services_->recorder->Save(error)) log_.Error(error);
  }
  services_->renderer.setBackend(nullptr);
  services_->backend.reset();
  SDL_Quit();
  return 0;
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
