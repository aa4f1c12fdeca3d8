#pragma once
// A MediationListener for the SDK's thread that hands every event, with copies of its data, to a
// main-thread listener through the MainThreadQueue. Give the SDK this, and the game's listener to
// this: its handlers then run on the main thread, in the order the SDK raised the events.
// The target and the queue must outlive every event still queued (Clear the queue first).
#include "platform/sdk/MediationSdk.h"

namespace bv {

class MainThreadQueue;

class MediationHandOver final : public MediationListener {
 public:
  MediationHandOver(MainThreadQueue& queue, MediationListener& target) : queue_(queue), target_(target) {}
  void OnInitialised() override;
  void OnAdLoaded(AdFormat format, const std::string& unitId) override;
  void OnAdLoadFailed(AdFormat format, const std::string& unitId, const AdError& error) override;
  void OnAdDisplayed(AdFormat format, const std::string& unitId) override;
  void OnAdDisplayFailed(AdFormat format, const std::string& unitId, const AdError& error) override;
  void OnAdHidden(AdFormat format, const std::string& unitId) override;
  void OnAdClicked(AdFormat format, const std::string& unitId) override;
  void OnRewardReceived(const std::string& unitId) override;
  void OnRevenuePaid(const AdImpression& impression) override;

 private:
  MainThreadQueue& queue_;
  MediationListener& target_;
};

}  // namespace bv
