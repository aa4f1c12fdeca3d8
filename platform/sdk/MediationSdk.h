#pragma once
// The mediation ad SDK as the game's ad orchestration sees it: one key, one initialisation, an
// interstitial, a rewarded video and a medium rectangle (MREC) per unit id.
//
// Threading: calls are made on the main thread. The listener is called on the SDK's own thread,
// as the real SDK does; wrap the game's listener in a MediationHandOver so its handlers run on
// the main thread.
#include <string>

#include "platform/sdk/AdTypes.h"

namespace bv {

class MediationListener {
 public:
  virtual ~MediationListener() = default;
  virtual void OnInitialised() {}
  virtual void OnAdLoaded(AdFormat, const std::string& /*unitId*/) {}
  virtual void OnAdLoadFailed(AdFormat, const std::string& /*unitId*/, const AdError&) {}
  virtual void OnAdDisplayed(AdFormat, const std::string& /*unitId*/) {}
  virtual void OnAdDisplayFailed(AdFormat, const std::string& /*unitId*/, const AdError&) {}
  // The player closed the ad (or it closed itself).
  virtual void OnAdHidden(AdFormat, const std::string& /*unitId*/) {}
  virtual void OnAdClicked(AdFormat, const std::string& /*unitId*/) {}
  virtual void OnRewardReceived(const std::string& /*unitId*/) {}
  virtual void OnRevenuePaid(const AdImpression&) {}
};

class MediationSdk {
 public:
  virtual ~MediationSdk() = default;
  // Before Initialise. Not owned; must outlive the SDK.
  virtual void SetListener(MediationListener* listener) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  // Reports OnInitialised once; a repeated call does nothing.
  virtual void Initialise() = 0;
  virtual bool IsInitialised() const = 0;

  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId) = 0;

  virtual void LoadRewarded(const std::string& unitId) = 0;
  virtual bool IsRewardedReady(const std::string& unitId) const = 0;
  virtual void ShowRewarded(const std::string& unitId) = 0;

  // Creating again moves the MREC to the new position (hidden until shown).
  virtual void CreateMrec(const std::string& unitId, ScreenPosition position) = 0;
  virtual void ShowMrec(const std::string& unitId) = 0;
  virtual void HideMrec(const std::string& unitId) = 0;

  virtual void SetMuted(bool muted) = 0;
};

}  // namespace bv
