#pragma once
// The direct ad-network SDK as the game's ad orchestration sees it: an initialisation with a
// completion, banners at anchors, interstitials, rewarded videos and app-open ads, each an ad
// object named by a handle, and an executor that runs an action in the main thread's next update.
//
// Threading: calls are made on the main thread. The completion and the listener run on the SDK's
// own thread, as the real SDK's do: continue on the main thread with RunOnNextUpdate, or wrap the
// listener in an AdNetworkHandOver; a reward can also be handed over through a HandOverFlag.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace bv {

using AdHandle = uint32_t;
constexpr AdHandle kNoAd = 0;

struct BannerSize {
  int width = 320;
  int height = 50;
  static BannerSize Standard() { return {320, 50}; }
  static BannerSize MediumRectangle() { return {300, 250}; }
  // A landscape anchored adaptive banner as wide as asked, its height following the width.
  static BannerSize AnchoredAdaptive(int width);
};

class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  virtual void OnAdLoaded(AdHandle) {}
  virtual void OnAdLoadFailed(AdHandle, const AdError&) {}
  virtual void OnAdPresented(AdHandle) {}
  virtual void OnAdFailedToPresent(AdHandle, const AdError&) {}
  virtual void OnImpressionRecorded(AdHandle) {}
  // Revenue of one impression in millionths of the currency.
  virtual void OnAdPaid(AdHandle, const std::string& /*currency*/, int64_t /*valueMicros*/) {}
  virtual void OnAdClosed(AdHandle) {}
  virtual void OnRewardEarned(AdHandle) {}
};

class AdNetworkSdk {
 public:
  virtual ~AdNetworkSdk() = default;
  // Before anything else. Not owned; must outlive the SDK.
  virtual void SetListener(AdNetworkListener* listener) = 0;
  // onComplete runs once, on the SDK's thread. A repeated call does nothing.
  virtual void Initialise(std::function<void()> onComplete) = 0;
  // Any thread: run action on the main thread during its next update.
  virtual void RunOnNextUpdate(std::function<void()> action) = 0;

  virtual int StandardBannerWidth() const = 0;
  // Hidden until shown. Banners load with Load like the full-screen ads.
  virtual AdHandle CreateBanner(const std::string& unitId, BannerSize size, BannerAnchor anchor) = 0;
  virtual void SetBannerAnchor(AdHandle banner, BannerAnchor anchor) = 0;
  virtual void HideBanner(AdHandle banner) = 0;

  // format: Interstitial, Rewarded or AppOpen.
  virtual AdHandle CreateAd(AdFormat format, const std::string& unitId) = 0;
  virtual void Load(AdHandle ad) = 0;
  virtual bool IsLoaded(AdHandle ad) const = 0;
  // A banner becomes visible (once loaded); a full-screen ad is presented when loaded, and an
  // unloaded one shows nothing.
  virtual void Show(AdHandle ad) = 0;
  // Handles of destroyed ads are never reused; calls with them do nothing.
  virtual void Destroy(AdHandle ad) = 0;
};

}  // namespace bv
