#pragma once
// A small SDK rig for tests: a manual clock, the SDK thread, the main-thread queue, and a frame
// pump that moves the clock and delivers what is due, as SdkFrameSystem does each frame.
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkFrameSystem.h"
#include "platform/sdk/SdkWorker.h"

namespace bv::test {

struct SdkRig {
  Log log;
  ManualSdkClock clock;
  MainThreadQueue queue;
  SdkWorker worker;
  SdkFrameSystem frame{worker, queue, clock};
  const std::thread::id mainThread = std::this_thread::get_id();

  // Frames of 1/60 s until seconds have passed.
  void Run(double seconds) {
    const double end = clock.Now() + seconds - 1e-9;
    while (clock.Now() < end) {
      clock.Advance(1.0 / 60.0);
      frame.Pump();
    }
  }
};

// Records what it hears as text, with whether each call came on the main thread.
struct EventRecord {
  std::vector<std::string> events;
  bool allOnMain = true;
  bool anyOnMain = false;
  std::thread::id mainThread;
  void Add(const std::string& event) {
    const bool onMain = std::this_thread::get_id() == mainThread;
    allOnMain = allOnMain && onMain;
    anyOnMain = anyOnMain || onMain;
    events.push_back(event);
  }
};

}  // namespace bv::test
