#pragma once
// The executable's run: sets up the log, the store and the game runtime from the command line,
// then plays in a window or headless, and writes the report.
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "platform/core/Log.h"

namespace bv {
class InputRecorder;
class InputScript;
class KeyBindings;
class AudioDevice;
class KeyValueStore;
class RenderBackend;
class UrlOpener;
class WindowBackend;
}  // namespace bv

namespace bv::app {

class GameRuntime;

class Application {
 public:
  Application(Options options, std::string executablePath);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The process exit status: 0 when the run ended as asked, 2 for a bad argument (a --level the
  // game does not have), 3 for a content error (with --strict also a level that fails to load),
  // kOutputFailed when a requested output (report, log, screenshot) could not be written.
  int Run();
  static constexpr int kOutputFailed = 1;

  // A headless run without --seconds stops after this much of its clock.
  static constexpr double kDefaultHeadlessSeconds = 60.0;

 private:
  int SetUp();
  // SDL's core, and the sprite cache folder for a window's run.
  void StartSdl();
  // The window and its first, plain frame, on a thread of their own while the content loads;
  // windowSized_ says when its size is known (false: there is no window).
  void OpenWindow();
  // Joins that thread; without a window the run goes on headless, as it says.
  void AwaitWindow();
  int RunHeadless();
  int RunWindowed();
  bool FinishedAfter(double seconds) const;
  // The player's key bindings in the save directory (the defaults written there when missing).
  KeyBindings LoadBindings(const std::string& saveDir);
  void SaveScreenshot();
  bool WriteReport();
  bool CloseLog();
  // 2 or 3 when the launch cannot go on (see Run), else 0; StopEarly says the loop should end.
  int CheckLaunch();
  bool StopEarly() const;

  Options options_;
  std::string executablePath_;
  Log log_;
  std::ofstream logFile_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<InputScript> script_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<UrlOpener> urlOpener_;  // windowed runs only; outlives the runtime
  std::unique_ptr<GameRuntime> runtime_;
  std::unique_ptr<WindowBackend> window_;  // open, not yet playing
  std::thread windowOpening_;
  std::future<bool> windowSized_;
  int windowWidth_ = 0, windowHeight_ = 0, windowMaxSide_ = 0;  // set before windowSized_
  std::string windowError_;
  std::string prefetchedScene_;  // whose first frame's rasters are on their way
  bool sdlFailed_ = false;
  bool windowRefused_ = false;
  bool screenshotWritten_ = true;  // true when none was asked for
};

}  // namespace bv::app
