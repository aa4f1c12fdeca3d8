/*
 * Turns each listener call into an action posted to the MainThreadQueue, which repeats the call on
 * the target listener. The actions hold the target's address and not this object, so the target
 * must outlive every action still queued.
 */
#include "platform/sdk/AdNetworkHandOver.h"

#include "platform/sdk/MainThreadQueue.h"

namespace bv {

void AdNetworkHandOver::OnAdLoaded(AdHandle ad) {
  queue_.Post([t = &target_, ad] { t->OnAdLoaded(ad); });
}
void AdNetworkHandOver::OnAdLoadFailed(AdHandle ad, const AdError& error) {
  // The error is captured by value, because the caller's reference may be gone when the action
  // runs.
  queue_.Post([t = &target_, ad, error] { t->OnAdLoadFailed(ad, error); });
}
void AdNetworkHandOver::OnAdPresented(AdHandle ad) {
  queue_.Post([t = &target_, ad] { t->OnAdPresented(ad); });
}
void AdNetworkHandOver::OnAdFailedToPresent(AdHandle ad, const AdError& error) {
  queue_.Post([t = &target_, ad, error] { t->OnAdFailedToPresent(ad, error); });
}
void AdNetworkHandOver::OnImpressionRecorded(AdHandle ad) {
  queue_.Post([t = &target_, ad] { t->OnImpressionRecorded(ad); });
}
void AdNetworkHandOver::OnAdPaid(AdHandle ad, const std::string& currency, int64_t valueMicros) {
  queue_.Post([t = &target_, ad, currency, valueMicros] { t->OnAdPaid(ad, currency, valueMicros); });
}
void AdNetworkHandOver::OnAdClosed(AdHandle ad) {
  queue_.Post([t = &target_, ad] { t->OnAdClosed(ad); });
}
void AdNetworkHandOver::OnRewardEarned(AdHandle ad) {
  queue_.Post([t = &target_, ad] { t->OnRewardEarned(ad); });
}

}  // namespace bv
