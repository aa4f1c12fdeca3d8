#pragma once
// The app-open ad of the direct network: loaded half a second after start, shown three seconds
// later (never on the very first launch of the device, "AppOpenFirstTime") and on every return
// from the background, unless the game itself just showed a full-screen ad
// (AdsManager::isPausedDuetoAd, consumed here) or the loaded ad is 4 hours old or more.
// Its SDK events come through the direct network's orchestrator (AdmobIntilization), which owns
// the SDK's listener; `current` is the live component they are addressed to.
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"
#include "platform/device/AppLifecycle.h"
#include "platform/sdk/AdNetworkSdk.h"

namespace bv {

class AppOpen_Code : public Component, public AppLifecycleListener {
  BV_COMPONENT(AppOpen_Code)

 public:
  using UtcClock = std::function<std::chrono::system_clock::time_point()>;

  inline static Ref<AppOpen_Code> current;

  bool APPopendelay = false;
  AdHandle ad = kNoAd;
  bool isShowingAd = false;
  // Empty in content: the app-open unit of the SDK settings.
  std::string AppOpenId;
  std::string screenOrientation = "landscape";  // configured, read by nothing
  std::chrono::system_clock::time_point loadTime{};
  // The UTC time the age of an ad is measured with (the system's; tests set their own).
  UtcClock utcNow = [] { return std::chrono::system_clock::now(); };

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void LoadOpenApp();
  void ShowAppOpenAdIfAvailable();

  void HandleLoaded(AdHandle handle);
  void HandleLoadFailed(AdHandle handle, const AdError& error);
  void HandlePresented(AdHandle handle);
  void HandleImpression(AdHandle handle);
  void HandlePaid(AdHandle handle, const std::string& currency, int64_t valueMicros);
  void HandleDismissed(AdHandle handle);
  void HandleFailedToPresent(AdHandle handle, const AdError& error);

 private:
  Routine StartUp();
  AdNetworkSdk* sdk() const;

  AdHandle loading_ = kNoAd;
  AdHandle shown_ = kNoAd;  // the ad whose events are listened to
  AppLifecycle* lifecycle_ = nullptr;
};

}  // namespace bv
