#pragma once
// The mediation SDK's orchestrator, one for the process (it outlives scene loads): initialises the
// SDK, keeps an interstitial and a rewarded video loaded (at most three timed reloads after
// consecutive failures), shows them with the direct network as fallback, owns the MREC behind the
// large banner, and reports the direct network's revenue as "ad_impression". isPausedDuetoAd
// records that the game itself showed a full-screen ad, so the next return from the background
// shows no app-open ad.
//
// Key and unit ids left empty in content are taken from the SDK settings (content/config/ads.json).
// The SDK's events arrive on its thread and reach the handlers here through the main-thread queue,
// addressed to whichever orchestrator holds the slot when they are run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/sdk/AdTypes.h"

namespace bv {

class MediationSdk;
class MediationHandOver;

class AdsManager : public Component {
  BV_COMPONENT(AdsManager)

 public:
  AdsManager();
  ~AdsManager() override;

  bool isPausedDuetoAd = false;
  inline static Ref<AdsManager> instance;
  std::string maxSdkKey;
  std::string InterstitialAdUnitId_Android;
  std::string RewardedAdUnitId_Android;
  std::string MRecAdUnitId;
  inline static std::string InterstitialAdUnitId;
  inline static std::string RewardedAdUnitId;
  std::int32_t interRequestTime = 0;
  std::int32_t rewardRequestTime = 0;
  std::function<void(bool)> Callback;
  inline static bool bannerShowing = false;
  bool isMaxInitialized = false;

  void Awake() override;
  void OnDestroy() override;

  void LoadAds();
  void ShowInterstitial();
  void ShowRewardedAd(std::function<void(bool)> callback);
  void ShowMRECBanner();
  void HideMRECBanner();
  void ShowMRECBannerPosition(ScreenPosition position);
  void RequestInter();
  void RequestVideo();
  bool IsVideoLoaded() const;
  void ShowMaxInterstitial();
  void MuteAudio();
  void SelfDestroy();
  void LoadInterstitial();
  void LoadRewardedAd();

  // The SDK's events, on the main thread.
  void HandleInitialised();
  void HandleLoaded(AdFormat format);
  void HandleLoadFailed(AdFormat format, const AdError& error);
  void HandleDisplayFailed(AdFormat format, const AdError& error);
  void HandleHidden(AdFormat format);
  void HandleClicked(AdFormat format);
  void HandleRewardReceived();
  void HandleRevenuePaid(const AdImpression& impression);

 private:
  MediationSdk* sdk() const;
  // Runs and clears the pending rewarded answer (cleared first: the answer may ask again).
  void Answer(bool rewarded);

  std::unique_ptr<MediationHandOver> handOver_;
};

}  // namespace bv
