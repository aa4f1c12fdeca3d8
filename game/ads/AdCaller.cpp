/*
 * Decides whether an interstitial request goes through and which network gets it. callads is the
 * gate: it closes isShowAd and schedules TimeCounterForAd to open it again. callads2 is the
 * rotation behind the gate, which ShowAds and outside callers reach without passing it.
 */
#include "game/ads/AdCaller.h"

#include "game/ads/AdmobIntilization.h"
#include "game/ads/AdsManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Reachability.h"

namespace bv {

BV_DEFINE_COMPONENT(AdCaller)

void AdCaller::Describe(TypeBuilder<AdCaller>& t) {
  t.Field("time", &AdCaller::time);
  t.Field("isShowAd", &AdCaller::isShowAd);
  t.Field("isRewarded", &AdCaller::isRewarded);
  t.Field("flag", &AdCaller::flag);
  t.Operation("callads", &AdCaller::callads);
  t.Operation("TimeCounterForAd", &AdCaller::TimeCounterForAd);
  t.Operation("ResetTime", &AdCaller::ResetTime);
}

void AdCaller::Awake() {
  if (!_inst) _inst = this;
}

void AdCaller::callads() {
  // Tested before the gate, so a swallowed request leaves the interval untouched.
  if (isRewarded) {
    isRewarded = false;
    return;
  }
  if (!isShowAd) {
    log().Info("wait 30 sec for ad");
    return;
  }
  // The gate closes before the rotation runs, so a request made offline uses up the interval too.
  isShowAd = false;
  log().Info("show int ad");
  // Scaled game time: the pause panel's seconds do not bring the next ad closer.
  Invoke("TimeCounterForAd", time);
  callads2(world());
}

void AdCaller::callads2(World& world) {
  const Reachability* reachability = world.Service<Reachability>();
  if (!reachability || !reachability->connected()) return;
  // From 0, two direct turns raise the counter to 2; the third request resets it to 0 and goes to
  // AdsManager, and the turn is spent even if there is no manager.
  if (_countAds == 2) {
    _countAds = 0;
    if (AdsManager* manager = AdsManager::instance.get()) manager->ShowInterstitial();
    return;
  }
  AdmobIntilization* network = AdmobIntilization::_instance.get();
  // A turn counts once the network has its interstitial object, loaded or not.
  if (!network || AdmobIntilization::interstitial == kNoAd) return;
  network->ShowInterstialAd();
  ++_countAds;
}

void AdCaller::TimeCounterForAd() { isShowAd = true; }

// Starts a full interval from now. The pending call is cancelled first, or it would open the gate
// early.
void AdCaller::ResetTime() {
  isShowAd = false;
  CancelInvoke("TimeCounterForAd");
  Invoke("TimeCounterForAd", time);
}

void AdCaller::ShowAds(bool val, double) {
  if (val) callads2(world());
}

}  // namespace bv
