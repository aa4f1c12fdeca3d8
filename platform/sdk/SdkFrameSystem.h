#pragma once
// The frame's meeting point of the SDK thread and the game: in the input phase it lets the
// SdkWorker run what is due by the clock, then runs on the main thread every callback the SDKs
// handed over. Added to the world before anything that reads SDK state in the same frame.
#include "platform/core/WorldSystem.h"

namespace bv {

class MainThreadQueue;
class SdkClock;
class SdkWorker;

class SdkFrameSystem final : public WorldSystem {
 public:
  // None owned; all must outlive the system.
  SdkFrameSystem(SdkWorker& worker, MainThreadQueue& queue, const SdkClock& clock)
      : worker_(worker), queue_(queue), clock_(clock) {}
  void OnInput(World& world) override;
  // The same without a world (tests, tools).
  void Pump();

 private:
  SdkWorker& worker_;
  MainThreadQueue& queue_;
  const SdkClock& clock_;
};

}  // namespace bv
