#pragma once
// The direct ad network's orchestrator: a standard banner shown from start-up, an interstitial and
// a rewarded video, each replaced by a fresh loading object after use, and the hand-over of a
// reward to the button that asked for it ("VideoWatches" on callBackObject, in the update after
// the reward). It owns the network SDK's listener for everyone: the events of the large banner's
// medium rectangle go to BigBanner, those of app-open ads to AppOpen_Code.
//
// Unit ids left empty in content are taken from the SDK settings (content/config/ads.json).
// Threading: the SDK raises its events on its own thread; all but the reward are queued for the
// main thread, and the reward raises isreward, which only the update here takes.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/HandOverFlag.h"

namespace bv {

// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "centre" (or "center");
// anything else reads as fallback.
BannerAnchor ParseBannerAnchor(const std::string& name, BannerAnchor fallback);

class AdmobIntilization : public Component {
  BV_COMPONENT(AdmobIntilization)

 public:
  AdmobIntilization();
  ~AdmobIntilization() override;

  inline static AdHandle bannerView = kNoAd;
  inline static AdHandle interstitial = kNoAd;
  inline static AdHandle rewardedAd = kNoAd;
  std::string bannerID;
  std::string interstitialID;
  std::string rewardID;
  std::string adSize = "adaptive";  // configured, read by nothing
  std::string adPosition = "bottom";
  inline static Ref<AdmobIntilization> _instance;
  Ref<SceneObject> callBackObject;
  // Serial numbers of the default requests the last loads were made with.
  std::int32_t interstitialrequest = 0;
  inline static std::int32_t requestReward = 0;
  HandOverFlag isreward;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RequestBanner();
  void bannerShow();
  void bannerHide();
  void bannerTopPos();
  void bannerBottomPos();
  void DestroyBanner();
  void RequestInterstitial();
  void ShowInterstialAd();
  bool HasAdmobInterstialAvaible();
  void RequesRewardAd();
  void ShowRewardAd();
  bool HasRewardedAvaiable();
  void DelayRequest();

  // The SDK's events, on the main thread.
  void HandleClosed(AdHandle ad);

 private:
  class SdkEvents;
  AdNetworkSdk* sdk() const;
  bool AdsStopped() const;

  std::unique_ptr<SdkEvents> events_;
};

}  // namespace bv
