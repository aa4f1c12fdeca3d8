#include "app/Application.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/GameRuntime.h"
#include "app/Paths.h"
#include "app/RunReport.h"
#include "app/StartupTrace.h"
#include "game/flow/LaunchOptions.h"
#include "platform/audio/backend/MixerAudioDevice.h"
#include "platform/core/World.h"
#include "platform/device/backend/SdlLifecycleEvents.h"
#include "platform/device/backend/SdlUrlOpener.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/backend/SdlInputSource.h"
#include "platform/render/Renderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "platform/render/backend/RasterPrefetch.h"
#include "platform/render/backend/SpriteImage.h"
#include "platform/render/backend/WindowBackend.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiSystem.h"

namespace bv::app {

Application::Application(Options options, std::string executablePath)
    : options_(std::move(options)), executablePath_(std::move(executablePath)) {}

Application::~Application() {
  if (windowOpening_.joinable()) windowOpening_.join();
  runtime_.reset();  // the world goes before the back end it draws on and the services it uses
  backend_.reset();
  urlOpener_.reset();
  // A launch that stopped early may have rasters on their way to the cache: they finish first.
  if (!options_.headless) SpriteImage::FlushDiskCache();
  if (window_) {  // opened, then the launch stopped before it played
    window_.reset();
    SDL_Quit();
  }
}

int Application::Run() {
  StartupTrace::Mark("main");
  if (int status = SetUp(); status != 0) return status;
  if (int status = CheckLaunch(); status != 0) return status;
  int status = options_.headless ? RunHeadless() : RunWindowed();
  if (status == 0) status = CheckLaunch();
  // Every output is attempted whatever happened before; any one that fails makes the run fail.
  const bool reported = WriteReport();
  const bool logged = CloseLog();
  if (status == 0 && (!reported || !logged || !screenshotWritten_)) status = kOutputFailed;
  return status;
}

int Application::CheckLaunch() {
  const LaunchOptions& launch = runtime_->launch();
  if (launch.refusedLevelOf && options_.level) {
    std::cerr << "brenvolt: bad value '" << *options_.level << "' for --level: the game has " << *launch.refusedLevelOf
              << " levels (0 to " << *launch.refusedLevelOf - 1 << ")\n";
    return 2;
  }
  if (!launch.refusedStart.empty()) {
    std::cerr << "brenvolt: " << launch.refusedStart << "\n";
    return 2;
  }
  if (options_.strict && launch.levelFailedToLoad) {
    std::cerr << "brenvolt: the level failed to load (see the log); --strict ends the run\n";
    return 3;
  }
  return 0;
}

bool Application::StopEarly() const {
  const LaunchOptions& launch = runtime_->launch();
  return launch.refusedLevelOf.has_value() || !launch.refusedStart.empty() ||
         (options_.strict && launch.levelFailedToLoad);
}

bool Application::CloseLog() {
  if (options_.logFile.empty()) return true;
  logFile_.flush();
  const bool ok = static_cast<bool>(logFile_);
  logFile_.close();
  if (ok && !logFile_.fail()) return true;
  std::cerr << "brenvolt: cannot write the log file " << options_.logFile << "\n";
  return false;
}

int Application::SetUp() {
  log_.AddSink([](LogLevel level, std::string_view line) { std::cout << Log::Format(level, line) << '\n'; });
  if (!options_.logFile.empty()) {
    logFile_.open(options_.logFile, std::ios::out | std::ios::trunc);
    if (!logFile_) {
      std::cerr << "brenvolt: cannot write the log file " << options_.logFile << "\n";
      return 2;
    }
    log_.AddSink([this](LogLevel level, std::string_view line) { logFile_ << Log::Format(level, line) << '\n'; });
  }

  std::string contentRoot = FindContentRoot(options_.contentDir, executablePath_);
  if (contentRoot.empty()) {
    std::cerr << "brenvolt: content folder "
              << (options_.contentDir.empty() ? std::string("not found")
                                              : "'" + options_.contentDir + "' is missing or unreadable")
              << "\n";
    return 3;
  }
  // The window first: it opens on a thread of its own and shows while everything else loads. SDL
  // starts its subsystems one at a time, so the sound device opens before that thread starts.
  std::unique_ptr<AudioDevice> sound;
  if (!options_.headless) {
    StartSdl();
    std::string error;
    sound = MixerAudioDevice::Open(error);
    StartupTrace::Mark("audio device open");
    if (!sound) log_.Warning("no sound device (" + error + "); playing without sound");
    OpenWindow();
  }

  const std::string saveDir = options_.saveDir.empty() ? DefaultSaveDir() : options_.saveDir;
  store_ = KeyValueStore::Open(saveDir, log_);
  StartupTrace::Mark("store open");

  if (!options_.inputFile.empty()) {
    std::string error;
    script_ = InputScript::Load(options_.inputFile, error);
    if (!script_) {
      std::cerr << "brenvolt: " << error << "\n";
      return 3;
    }
  }

  RuntimeOptions ro;
  ro.contentRoot = contentRoot;
  ro.seed = options_.seed;
  // Headless runs are deterministic: a level load always completes in the next frame.
  ro.deterministicLoads = options_.headless;
  ro.headless = options_.headless;
  ro.store = store_.get();
  ro.saveDirectory = saveDir;
  NetworkReachability network;
  if (ParseNetworkReachability(options_.network, network)) ro.network = network;
  // --level N: the Game scene plays that level index instead of the one the progress picks.
  ro.launch.requestedLevel = options_.level;
  ro.launch.startCheckpoint = options_.checkpoint;
  if (options_.at) ro.launch.startAt = Vector2{options_.at->first, options_.at->second};
  // Headless runs never touch a sound device; a window without one plays silently.
  if (!options_.headless) {
    ro.audioDevice = std::move(sound);
    // Only a player at a window may have a browser opened for them; headless runs (tests, CI,
    // replays) never start one.
    urlOpener_ = std::make_unique<SdlUrlOpener>();
    ro.urlOpener = urlOpener_.get();
  }
  std::string error;
  runtime_ = GameRuntime::Create(std::move(ro), log_, error);
  if (!runtime_) {
    std::cerr << "brenvolt: " << error << "\n";
    return 3;
  }
  StartupTrace::Mark("runtime made");
  if (script_) runtime_->input().AddSource(script_.get());
  // A player at a window plays with their own keys. Headless runs (replays, tests) keep the
  // defaults, so a replay plays the same on every machine.
  if (!options_.headless) runtime_->input().setBindings(LoadBindings(saveDir));
  if (!runtime_->LoadFirstScene(options_.scene, error)) {
    std::cerr << "brenvolt: " << error << "\n";
    return 3;
  }
  StartupTrace::Mark("first scene loaded");
  // The first frame's rasters start rendering as soon as the window's size is known, while the
  // window may still be opening.
  if (windowSized_.valid() && windowSized_.get()) {
    RasterPrefetch names(windowWidth_, windowHeight_, windowMaxSide_);
    runtime_->renderer().DrawWorldThrough(runtime_->world(), names);
    prefetchedScene_ = runtime_->world().sceneName();
  }
  return 0;
}

KeyBindings Application::LoadBindings(const std::string& saveDir) {
  const std::string path = (std::filesystem::path(saveDir) / KeyBindings::kFileName).string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) {
    // The defaults, written out once, show the player what there is to change.
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (out) out << KeyBindings::Defaults().ToJson();
    return KeyBindings::Defaults();
  }
  return KeyBindings::Load(path, log_);
}

bool Application::FinishedAfter(double seconds) const {
  // The run's own clock: frames × 1/60 headless, so a paused game still ends.
  return runtime_->world().time().unscaledTimePrecise() >= seconds - 1e-9;
}

int Application::RunHeadless() {
  constexpr double kFrame = 1.0 / 60.0;
  const double seconds = options_.seconds.value_or(kDefaultHeadlessSeconds);
  // Drawing costs far more than simulating, so a headless run draws only the frame it keeps.
  while (!FinishedAfter(seconds) && !StopEarly()) {
    const bool last = FinishedAfter(seconds - kFrame);
    if (last && !options_.screenshotFile.empty() && !backend_) {
      std::string error;
      backend_ = OffscreenBackend::Create(1280, 720, &error);
      if (!backend_) log_.Error("no offscreen renderer: " + error);
      runtime_->renderer().setBackend(backend_.get());
    }
    runtime_->world().Frame(kFrame);
  }
  if (!options_.screenshotFile.empty()) SaveScreenshot();
  return 0;
}

void Application::SaveScreenshot() {
  RenderBackend* backend = runtime_->renderer().backend();
  screenshotWritten_ = false;
  if (!backend) {
    std::cerr << "brenvolt: cannot write the screenshot " << options_.screenshotFile << ": no renderer\n";
    return;
  }
  screenshotWritten_ = backend->SaveScreenshot(options_.screenshotFile);
  if (screenshotWritten_) {
    log_.Info("screenshot written to " + options_.screenshotFile);
  } else {
    log_.Error("cannot write the screenshot " + options_.screenshotFile + ": " + backend->lastError());
    std::cerr << "brenvolt: cannot write the screenshot " << options_.screenshotFile << "\n";
  }
}

void Application::StartSdl() {
  // Rasterised sprites kept between runs: a window's first frames draw from them. Headless runs
  // (tests, replays, CI) never read or write the player's cache.
  if (const std::string cache = DefaultCacheDir(); !cache.empty()) SpriteImage::SetDiskCache(cache + "/sprites");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    log_.Error(std::string("SDL cannot start: ") + SDL_GetError());
    sdlFailed_ = true;
    return;
  }
  StartupTrace::Mark("SDL started");
}

void Application::OpenWindow() {
  std::promise<bool> sized;
  windowSized_ = sized.get_future();
  if (sdlFailed_) {
    sized.set_value(false);
    return;
  }
  // Nothing else starts or stops an SDL subsystem until the thread is joined; the window is this
  // thread's once it is (a GPU renderer's context is released first, see WindowBackend).
  auto open = [this, sized = std::move(sized)]() mutable {
    window_ = WindowBackend::Create({}, &windowError_);
    if (window_) {
      StartupTrace::Mark("window open");
      windowWidth_ = window_->width();
      windowHeight_ = window_->height();
      windowMaxSide_ = window_->maxTextureSide();
    }
    sized.set_value(window_ != nullptr);
    if (window_) {
      // On screen at once, in the cameras' clear colour (the sky's, under the loading screen).
      window_->Clear(Color{0.55f, 0.80f, 0.95f, 1});
      window_->Present();
      window_->ReleaseContext();
      StartupTrace::Mark("window shown");
    }
#ifndef __EMSCRIPTEN__
    SDL_TLSCleanup();  // SDL's per-thread state (its error text), which a thread it did not start keeps
#endif
  };
#ifdef __EMSCRIPTEN__
  open();  // the browser's one thread
#else
  windowOpening_ = std::thread(std::move(open));
#endif
}

void Application::AwaitWindow() {
  if (windowOpening_.joinable()) windowOpening_.join();
  if (!window_ && !sdlFailed_ && !windowRefused_) {
    windowRefused_ = true;
    std::cout << "brenvolt: cannot open a window (" << windowError_ << "); running headless instead\n";
    SDL_Quit();
  }
}

int Application::RunWindowed() {
  if (sdlFailed_) return 1;
  AwaitWindow();
  if (!window_) return RunHeadless();
  std::unique_ptr<WindowBackend> window = std::move(window_);
  std::string error;
  WindowBackend* win = window.get();
  backend_ = std::move(window);
  runtime_->SetAdsClosedByPlayer(true);
  runtime_->renderer().setBackend(win);
  runtime_->renderer().setPresentEachFrame(false);
  runtime_->ui().setPointerScale(win->pixelDensity());
  if (!options_.recordFile.empty()) {
    recorder_ = std::make_unique<InputRecorder>(options_.recordFile);
    runtime_->input().AddListener(recorder_.get());
  }

  using Clock = std::chrono::steady_clock;
  // One frame of the window; false once the run should end. It owns its own state, so the
  // browser's loop below can keep it after this function is gone.
  auto frame = [this, win, last = Clock::now(), running = true, frames = 0, prefetched = prefetchedScene_]() mutable {
    // A scene's first frame names its sprites first: their rasters render side by side in the
    // background, the largest first, while this thread goes on with the frame.
    if (runtime_->world().sceneName() != prefetched) {
      prefetched = runtime_->world().sceneName();
      RasterPrefetch prefetch(win->width(), win->height(), win->maxTextureSide());
      runtime_->renderer().DrawWorldThrough(runtime_->world(), prefetch);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) win->ToggleFullscreen();
      FeedSdlEvent(runtime_->input(), event);
      FeedSdlLifecycleEvent(runtime_->lifecycle(), event);
    }
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    runtime_->world().Frame(dt);
    if (frames == 0) StartupTrace::Mark("first frame drawn");
    const bool finishing = !running || (options_.seconds && FinishedAfter(*options_.seconds)) || StopEarly();
    if (finishing && !options_.screenshotFile.empty()) SaveScreenshot();  // drawn, not yet presented
    win->Present();
    if (frames++ == 0) StartupTrace::Mark("first frame presented");
    if (finishing) return false;
#ifndef __EMSCRIPTEN__
    // Without vsync (software renderers) cap the frame rate instead of spinning a core.
    int fps = runtime_->world().time().targetFrameRate() > 0 ? runtime_->world().time().targetFrameRate() : 60;
    auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
#endif
    return true;
  };
#ifdef __EMSCRIPTEN__
  // The browser owns the loop and calls a frame at each of its animation frames. This call does
  // not return (the page lives until it is closed): the frame is kept on the heap for good.
  auto* loop = new std::function<bool()>(std::move(frame));
  emscripten_set_main_loop_arg(
      [](void* f) {
        if (!(*static_cast<std::function<bool()>*>(f))()) emscripten_cancel_main_loop();
      },
      loop, 0, 1);
#else
  while (frame()) {
  }
#endif
  if (recorder_) {
    if (!recorder_->Save(error)) log_.Error(error);
  }
  runtime_->renderer().setBackend(nullptr);
  backend_.reset();
  SpriteImage::FlushDiskCache();
  SDL_Quit();
  return 0;
}

bool Application::WriteReport() {
  if (options_.reportFile.empty() || !runtime_) return true;
  nlohmann::json report = BuildRunReport(runtime_->world());
  std::ofstream out(options_.reportFile, std::ios::out | std::ios::trunc);
  // A full disk shows only when the buffer goes out: check after the flush and the close.
  if (out) out << report.dump(2) << '\n';
  if (out) out.flush();
  const bool ok = static_cast<bool>(out);
  out.close();
  if (ok && !out.fail()) return true;
  log_.Error("cannot write the report to " + options_.reportFile);
  std::cerr << "brenvolt: cannot write the report to " << options_.reportFile << "\n";
  return false;
}

}  // namespace bv::app
