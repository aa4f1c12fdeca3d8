#pragma once
// Wires the runtime's back ends into one world and runs the main loop, windowed or headless.
#include <fstream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Log.h"

namespace bv {
class PhysicsWorld;
class World;
}

namespace bv::app {

class Application {
 public:
  Application(Options options, std::string executablePath);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The process exit status: 0 when the run ended as asked, 3 for a content error.
  int Run();

 private:
  struct Services;
  int SetUp();
  int RunHeadless();
  int RunWindowed();
  bool FinishedAfter(double seconds) const;
  void SaveScreenshot();
  // A headless run without --seconds stops after this much of its clock.
  static constexpr double kDefaultHeadlessSeconds = 60.0;
  void WriteReport();

  Options options_;
  std::string executablePath_;
  Log log_;
  std::ofstream logFile_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<World> world_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::string contentRoot_;
  std::string saveDir_;
};

}  // namespace bv::app
