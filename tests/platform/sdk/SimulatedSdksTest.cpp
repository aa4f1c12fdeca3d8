/*
 * Installs the whole set of simulated SDKs in a World and checks that they work through its
 * services and frames alone. The test fetches the SDK and the queue from the World, attaches a
 * listener that posts its handler to that queue, and calls World::Frame until the handler has run.
 * Uninstall then takes the services out again.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/EventAnalyticsSdk.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/ProgressionAnalyticsSdk.h"
#include "platform/sdk/SimulatedSdks.h"

namespace bv {
namespace {

struct Initialised final : MediationListener {
  bool onMain = false;
  int count = 0;
  std::thread::id main = std::this_thread::get_id();
  MainThreadQueue* queue = nullptr;
  void OnInitialised() override {
    // Raised on the SDK thread; the game's handler is what the queue runs.
    queue->Post([this] {
      onMain = std::this_thread::get_id() == main;
      ++count;
    });
  }
};

TEST(SimulatedSdks, InstalledInAWorldTheirEventsArriveInTheFramesOnTheMainThreadAndUninstallWithdrawsThem) {
  Log log;
  World world(log, 5);
  SdkConfig config;
  config.mediation.initialiseSeconds = 0.5;
  SimulatedSdks sdks(world, config, "", 5);
  sdks.Install();
  MediationSdk* mediation = world.Service<MediationSdk>();
  ASSERT_NE(mediation, nullptr);
  ASSERT_EQ(world.Service<MainThreadQueue>(), &sdks.mainThread());
  EXPECT_NE(world.Service<ProgressionAnalyticsSdk>(), nullptr);
  EXPECT_NE(world.Service<EventAnalyticsSdk>(), nullptr);
  EXPECT_NE(world.Service<AdNetworkSdk>(), nullptr);

  Initialised listener;
  // OnInitialised uses this pointer unchecked, so it must be set before the listener is attached.
  listener.queue = world.Service<MainThreadQueue>();
  mediation->SetListener(&listener);
  mediation->Initialise();
  // A paused game still initialises: delays run on the unscaled clock.
  world.time().setTimeScale(0);
  // 29 frames are 0.483 s, short of the 0.5 s delay; two more make 0.517 s.
  for (int i = 0; i < 29; ++i) world.Frame(1.0 / 60.0);
  EXPECT_EQ(listener.count, 0);
  for (int i = 0; i < 2; ++i) world.Frame(1.0 / 60.0);
  EXPECT_EQ(listener.count, 1);
  EXPECT_TRUE(listener.onMain);

  sdks.Uninstall();
  EXPECT_EQ(world.Service<MediationSdk>(), nullptr);
  world.Frame(1.0 / 60.0);
}

}  // namespace
}  // namespace bv
