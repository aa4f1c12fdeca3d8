/*
 * Builds the simulated SDKs around one worker, one main-thread queue and a pair of clocks, then
 * publishes them to the world or withdraws them. Construction leaves the world's services alone;
 * Install and Uninstall form a pair guarded by installed_, so repeating either does nothing and
 * they can alternate. Teardown depends on order, because worker tasks may point into the SDK
 * objects.
 */
#include "platform/sdk/SimulatedSdks.h"

#include "platform/core/World.h"
#include "platform/sdk/SdkFrameSystem.h"
#include "platform/sdk/SdkWorker.h"
#include "platform/sdk/SimulatedAdNetworkSdk.h"
#include "platform/sdk/SimulatedEventAnalytics.h"
#include "platform/sdk/SimulatedMediationSdk.h"
#include "platform/sdk/SimulatedProgressionAnalytics.h"

namespace bv {

double SimulatedSdks::WorldClock::Now() const {
  return scaled_ ? world_.time().timePrecise() : world_.time().unscaledTimePrecise();
}

// Members initialise in declaration order, so config_ copies the whole configuration before the
// later initialisers move its parts out. The same order has the clocks, queue and worker exist
// before the SDKs that take references to them.
SimulatedSdks::SimulatedSdks(World& world, SdkConfig config, const std::string& saveDirectory, uint64_t seed)
    : world_(world),
      config_(config),
      sdkClock_(world, false),
      gameClock_(world, true),
      analyticsLog_(saveDirectory, gameClock_, world.log()),
      worker_(std::make_unique<SdkWorker>()),
      frame_(std::make_unique<SdkFrameSystem>(*worker_, queue_, sdkClock_)),
      mediation_(
          std::make_unique<SimulatedMediationSdk>(std::move(config.mediation), *worker_, sdkClock_, world.log(), seed)),
      network_(std::make_unique<SimulatedAdNetworkSdk>(std::move(config.network), *worker_, queue_, sdkClock_,
                                                       world.log(), seed)),
      progression_(std::make_unique<SimulatedProgressionAnalytics>(std::move(config.progression), *worker_, sdkClock_,
                                                                   analyticsLog_, world.log())),
      events_(std::make_unique<SimulatedEventAnalytics>(config.events, *worker_, sdkClock_, analyticsLog_)) {}

// The worker goes first because default member destruction, in reverse order, would destroy the
// SDKs while its tasks could still call them. Clearing the queue comes second, when the worker can
// no longer add to it.
SimulatedSdks::~SimulatedSdks() {
  worker_.reset();
  queue_.Clear();
}

void SimulatedSdks::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  world_.RemoveSystem(frame_.get());
  world_.Provide<MediationSdk>(nullptr);
  world_.Provide<AdNetworkSdk>(nullptr);
  world_.Provide<ProgressionAnalyticsSdk>(nullptr);
  world_.Provide<EventAnalyticsSdk>(nullptr);
  world_.Provide<SimulatedMediationSdk>(nullptr);
  world_.Provide<SimulatedAdNetworkSdk>(nullptr);
  world_.Provide<MainThreadQueue>(nullptr);
  world_.Provide<AnalyticsLog>(nullptr);
  world_.Provide<SdkConfig>(nullptr);
}

void SimulatedSdks::SetClosedByPlayer(bool byPlayer) {
  mediation_->SetClosedByPlayer(byPlayer);
  network_->SetClosedByPlayer(byPlayer);
}

void SimulatedSdks::Install() {
  if (installed_) return;
  installed_ = true;
  world_.AddSystem(frame_.get());
  world_.Provide<MediationSdk>(mediation_.get());
  world_.Provide<AdNetworkSdk>(network_.get());
  world_.Provide<ProgressionAnalyticsSdk>(progression_.get());
  world_.Provide<EventAnalyticsSdk>(events_.get());
  // Without an explicit type, the pointer's own class becomes the service key, beside the
  // interface registrations above; Uninstall has to clear both.
  world_.Provide(mediation_.get());
  world_.Provide(network_.get());
  world_.Provide(&queue_);
  world_.Provide(&analyticsLog_);
  world_.Provide(&config_);
}

}  // namespace bv
