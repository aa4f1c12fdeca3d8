#pragma once
// A world with the simulated SDKs and the device services the ad code asks for, and an "Ads"
// object carrying the components a test names, as content/prefabs/Ads.json places them. Frames
// are 1/60 s, so the SDKs' delays and the game's delayed calls run as in a headless run.
#include <memory>
#include <string>

#include "game/ads/AdCaller.h"
#include "game/ads/AdmobIntilization.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpen_Code.h"
#include "game/ads/BigBanner.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/Reachability.h"
#include "platform/device/SystemMemory.h"
#include "platform/sdk/SimulatedAdNetworkSdk.h"
#include "platform/sdk/SimulatedMediationSdk.h"
#include "platform/sdk/SimulatedSdks.h"
#include "platform/store/KeyValueStore.h"

namespace bv::test {

// Every placement fills at once-ish and nothing closes by itself within a test's patience.
inline SdkConfig FullFillConfig() {
  SdkConfig c;
  c.mediation.sdkKey = "test-key-0123456789";
  c.mediation.interstitialUnitId = "inter";
  c.mediation.rewardedUnitId = "video";
  c.mediation.mrecUnitId = "mrec";
  c.mediation.initialiseSeconds = 0.5;
  for (AdUnitBehaviour* b : {&c.mediation.interstitial, &c.mediation.rewarded, &c.mediation.mrec, &c.network.banner,
                             &c.network.interstitial, &c.network.rewarded, &c.network.appOpen}) {
    b->fillRate = 1;
    b->loadSeconds = 1;
    b->showSeconds = 3;
  }
  c.network.bannerUnitId = "pub/1";
  c.network.mrecUnitId = "pub/2";
  c.network.interstitialUnitId = "pub/3";
  c.network.rewardedUnitId = "pub/4";
  c.network.appOpenUnitId = "pub/5";
  c.network.initialiseSeconds = 0.3;
  return c;
}

struct AdsWorld {
  enum Parts : unsigned {
    kManager = 1,
    kNetwork = 2,
    kBigBanner = 4,
    kAppOpen = 8,
    kCaller = 16,
    kAll = 31,
  };

  explicit AdsWorld(SdkConfig config = FullFillConfig(), unsigned parts = kAll, int memoryMegabytes = 4096)
      : memory(memoryMegabytes) {
    log.KeepHistory(true);
    world = std::make_unique<World>(log, 1);
    world->Provide(store.get());
    world->Provide<Reachability>(&reachability);
    world->Provide(&lifecycle);
    world->Provide<SystemMemory>(&memory);
    sdks = std::make_unique<SimulatedSdks>(*world, std::move(config), "", 7);
    sdks->Install();
    this->parts = parts;
  }
  ~AdsWorld() {
    world.reset();
    sdks.reset();
  }

  // Creates the Ads object; its components wake together.
  void Build() {
    world->BeginBatch();
    ads = world->CreateObject("Ads");
    if (parts & kManager) manager = ads->AddComponent<AdsManager>();
    if (parts & kNetwork) network = ads->AddComponent<AdmobIntilization>();
    if (parts & kBigBanner) ads->AddComponent<BigBanner>();
    if (parts & kAppOpen) appOpen = ads->AddComponent<AppOpen_Code>();
    if (parts & kCaller) caller = ads->AddComponent<AdCaller>();
    world->CommitBatch();
  }

  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world->Frame(1.0 / 60);
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : log.History()) n += l == line;
    return n;
  }
  SimulatedMediationSdk& mediation() { return sdks->mediation(); }
  SimulatedAdNetworkSdk& adNetwork() { return sdks->network(); }

  Log log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
  ConfiguredReachability reachability;
  AppLifecycle lifecycle;
  FixedSystemMemory memory;
  std::unique_ptr<World> world;
  std::unique_ptr<SimulatedSdks> sdks;
  unsigned parts = kAll;
  SceneObject* ads = nullptr;
  AdsManager* manager = nullptr;
  AdmobIntilization* network = nullptr;
  AppOpen_Code* appOpen = nullptr;
  AdCaller* caller = nullptr;
};

}  // namespace bv::test
