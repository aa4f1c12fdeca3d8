#pragma once
// An AdNetworkListener for the SDK's thread that hands every event to a main-thread listener
// through the MainThreadQueue (see MediationHandOver for the lifetimes).
#include "platform/sdk/AdNetworkSdk.h"

namespace bv {

class MainThreadQueue;

class AdNetworkHandOver final : public AdNetworkListener {
 public:
  AdNetworkHandOver(MainThreadQueue& queue, AdNetworkListener& target) : queue_(queue), target_(target) {}
  void OnAdLoaded(AdHandle ad) override;
  void OnAdLoadFailed(AdHandle ad, const AdError& error) override;
  void OnAdPresented(AdHandle ad) override;
  void OnAdFailedToPresent(AdHandle ad, const AdError& error) override;
  void OnImpressionRecorded(AdHandle ad) override;
  void OnAdPaid(AdHandle ad, const std::string& currency, int64_t valueMicros) override;
  void OnAdClosed(AdHandle ad) override;
  void OnRewardEarned(AdHandle ad) override;

 private:
  MainThreadQueue& queue_;
  AdNetworkListener& target_;
};

}  // namespace bv
