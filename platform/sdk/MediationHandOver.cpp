/*
 * Each handler packs its arguments into a callback and posts it; the target is called when the
 * queue is drained, not here. Arguments are captured by value because the caller's references may
 * be gone by then. The callbacks hold a pointer to the target and not to this object, so a queued
 * event does not depend on the hand-over itself still existing.
 */
#include "platform/sdk/MediationHandOver.h"

#include "platform/sdk/MainThreadQueue.h"

namespace bv {

void MediationHandOver::OnInitialised() {
  queue_.Post([t = &target_] { t->OnInitialised(); });
}
void MediationHandOver::OnAdLoaded(AdFormat format, const std::string& unitId) {
  queue_.Post([t = &target_, format, unitId] { t->OnAdLoaded(format, unitId); });
}
// The error is copied along with the unit id, so the target sees it as it was when the load
// failed.
void MediationHandOver::OnAdLoadFailed(AdFormat format, const std::string& unitId, const AdError& error) {
  queue_.Post([t = &target_, format, unitId, error] { t->OnAdLoadFailed(format, unitId, error); });
}
void MediationHandOver::OnAdDisplayed(AdFormat format, const std::string& unitId) {
  queue_.Post([t = &target_, format, unitId] { t->OnAdDisplayed(format, unitId); });
}
void MediationHandOver::OnAdDisplayFailed(AdFormat format, const std::string& unitId, const AdError& error) {
  queue_.Post([t = &target_, format, unitId, error] { t->OnAdDisplayFailed(format, unitId, error); });
}
void MediationHandOver::OnAdHidden(AdFormat format, const std::string& unitId) {
  queue_.Post([t = &target_, format, unitId] { t->OnAdHidden(format, unitId); });
}
void MediationHandOver::OnAdClicked(AdFormat format, const std::string& unitId) {
  queue_.Post([t = &target_, format, unitId] { t->OnAdClicked(format, unitId); });
}
void MediationHandOver::OnRewardReceived(const std::string& unitId) {
  queue_.Post([t = &target_, unitId] { t->OnRewardReceived(unitId); });
}
void MediationHandOver::OnRevenuePaid(const AdImpression& impression) {
  queue_.Post([t = &target_, impression] { t->OnRevenuePaid(impression); });
}

}  // namespace bv
