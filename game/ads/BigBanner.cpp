/*
 * Requests a direct-network rectangle at start, yet passes its show and hide calls to AdsManager,
 * which drives the mediation's MREC instead. The two banners are thus independent: bannerView
 * matters to the request and to the load-failure log, not to showing or hiding. Requesting,
 * showing and hiding first ask AdsStopped.
 */
#include "game/ads/BigBanner.h"

#include "game/ads/AdmobIntilization.h"
#include "game/ads/AdsManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/store/KeyValueStore.h"

namespace bv {

BV_DEFINE_COMPONENT(BigBanner)

void BigBanner::Describe(TypeBuilder<BigBanner>& t) {
  t.Field("adsPosition", &BigBanner::adsPosition);
  t.Field("bannerID", &BigBanner::bannerID);
  t.Operation("RequestBanner", &BigBanner::RequestBanner);
  t.Operation("bannerBigBannerShow", &BigBanner::bannerBigBannerShow);
  t.Operation("bannerBigBannerHide", &BigBanner::bannerBigBannerHide);
}

// Only a stored 1, which AdsManager::Awake writes on small devices, stops the banners; no store or
// no entry means they run.
bool BigBanner::AdsStopped() const {
  const KeyValueStore* store = world().Service<KeyValueStore>();
  return store && store->GetInt("AdsStop", 0) == 1;
}

void BigBanner::Awake() {
  if (!instance) bannerView = kNoAd;  // a handle of an earlier world's SDK names nothing here
  instance = this;
  if (const SdkConfig* config = world().Service<SdkConfig>())
    if (bannerID.empty()) bannerID = config->network.mrecUnitId;
}

void BigBanner::Start() { RequestBanner(); }

void BigBanner::RequestBanner() {
  if (AdsStopped()) return;
  AdNetworkSdk* network = world().Service<AdNetworkSdk>();
  if (!network) return;
  // bannerView is shared and holds a single handle, so the previous banner must be destroyed
  // before its handle is overwritten.
  if (bannerView != kNoAd) network->Destroy(bannerView);
  bannerView = network->CreateBanner(bannerID, BannerSize::MediumRectangle(),
                                     ParseBannerAnchor(adsPosition, BannerAnchor::BottomLeft));
  network->Load(bannerView);
  network->HideBanner(bannerView);
}

void BigBanner::HandleLoadFailed(AdHandle ad, const AdError& error) {
  if (ad != kNoAd && ad == bannerView)
    log().Info("HandleFailedToReceiveAd event received with message: " + error.message);
}

void BigBanner::bannerBigBannerShow() {
  if (AdsStopped()) return;
  if (AdsManager* manager = AdsManager::instance.get()) manager->ShowMRECBanner();
}

void BigBanner::bannerBigBannerHide() {
  if (AdsStopped()) return;
  if (AdsManager* manager = AdsManager::instance.get()) manager->HideMRECBanner();
}

}  // namespace bv
