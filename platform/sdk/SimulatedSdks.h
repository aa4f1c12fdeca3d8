#pragma once
// The four simulated SDKs of a development build with everything they share: the SDK thread, the
// main-thread queue, their clocks (the world's unscaled time for delays, its game time for the
// analytics log) and the analytics log in the save directory. Install provides each SDK as a world
// service under its interface (world.Service<MediationSdk>() ...), the simulations under their
// own classes for the test-card overlay, its settings (SdkConfig: the game's ad code takes its keys
// and unit ids from there), and adds the frame system that delivers their events.
// Nothing here calls an SDK: until the game does, a run is exactly as without them.
#include <memory>
#include <string>

#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkConfig.h"

namespace bv {

class World;
class SdkWorker;
class SdkFrameSystem;
class SimulatedMediationSdk;
class SimulatedAdNetworkSdk;
class SimulatedProgressionAnalytics;
class SimulatedEventAnalytics;

class SimulatedSdks {
 public:
  // saveDirectory empty: analytics events go to the log only.
  SimulatedSdks(World& world, SdkConfig config, const std::string& saveDirectory, uint64_t seed);
  // Stops the SDK thread (its pending work is dropped) and forgets queued events; touches no
  // world. Like every system, this outlives its world, whose destruction still reaches the frame
  // system; to go first, Uninstall.
  ~SimulatedSdks();
  SimulatedSdks(const SimulatedSdks&) = delete;
  SimulatedSdks& operator=(const SimulatedSdks&) = delete;

  void Install();
  // Withdraws the services and the frame system from the world.
  void Uninstall();
  MainThreadQueue& mainThread() { return queue_; }
  const SdkConfig& config() const { return config_; }
  // A player at a window closes a full-screen ad with the card's button: the ads then stay up past
  // their showSeconds (a rewarded one has paid once they are over). Off (headless): they close
  // themselves then, unless the card's button is pressed first.
  void SetClosedByPlayer(bool byPlayer);
  SimulatedMediationSdk& mediation() { return *mediation_; }
  SimulatedAdNetworkSdk& network() { return *network_; }
  SimulatedProgressionAnalytics& progression() { return *progression_; }
  SimulatedEventAnalytics& events() { return *events_; }
  AnalyticsLog& analyticsLog() { return analyticsLog_; }

 private:
  class WorldClock final : public SdkClock {
   public:
    WorldClock(World& world, bool scaled) : world_(world), scaled_(scaled) {}
    double Now() const override;

   private:
    World& world_;
    bool scaled_;
  };

  World& world_;
  bool installed_ = false;
  const SdkConfig config_;
  WorldClock sdkClock_;
  WorldClock gameClock_;
  MainThreadQueue queue_;
  AnalyticsLog analyticsLog_;
  std::unique_ptr<SdkWorker> worker_;
  std::unique_ptr<SdkFrameSystem> frame_;
  std::unique_ptr<SimulatedMediationSdk> mediation_;
  std::unique_ptr<SimulatedAdNetworkSdk> network_;
  std::unique_ptr<SimulatedProgressionAnalytics> progression_;
  std::unique_ptr<SimulatedEventAnalytics> events_;
};

}  // namespace bv
