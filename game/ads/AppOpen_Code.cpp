/*
 * Moves the app-open ad through three handles. LoadOpenApp puts a new ad in loading_, HandleLoaded
 * promotes it to ad and stamps loadTime, and ShowAppOpenAdIfAvailable copies it to shown_. The
 * handlers ignore a handle that is not the one they expect, so events of other ads pass by. Once a
 * shown ad is dismissed or fails to present, ad and shown_ are cleared and the next load starts.
 */
#include "game/ads/AppOpen_Code.h"

#include "game/ads/AdsManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/store/KeyValueStore.h"

namespace bv {
namespace {
constexpr double kMaxAgeHours = 4;
}

BV_DEFINE_COMPONENT(AppOpen_Code)

void AppOpen_Code::Describe(TypeBuilder<AppOpen_Code>& t) {
  t.Field("APPopendelay", &AppOpen_Code::APPopendelay);
  t.Field("AppOpenId", &AppOpen_Code::AppOpenId);
  t.Field("screenOrientation", &AppOpen_Code::screenOrientation);
  t.Operation("LoadOpenApp", &AppOpen_Code::LoadOpenApp);
  t.Operation("ShowAppOpenAdIfAvailable", &AppOpen_Code::ShowAppOpenAdIfAvailable);
}

AdNetworkSdk* AppOpen_Code::sdk() const { return world().Service<AdNetworkSdk>(); }

void AppOpen_Code::Awake() {
  current = this;
  if (const SdkConfig* config = world().Service<SdkConfig>())
    if (AppOpenId.empty()) AppOpenId = config->network.appOpenUnitId;
}

void AppOpen_Code::Start() {
  lifecycle_ = world().Service<AppLifecycle>();
  if (lifecycle_) lifecycle_->AddListener(this);
  StartRoutine(StartUp());
}

void AppOpen_Code::OnDestroy() {
  if (lifecycle_) lifecycle_->RemoveListener(this);
  lifecycle_ = nullptr;
}

Routine AppOpen_Code::StartUp() {
  co_await WaitSeconds(0.5f);
  LoadOpenApp();
  co_await WaitSeconds(3.f);
  // Without a store nothing is shown at start-up. With one, the first run only writes the flag,
  // and the second is the earliest to show an ad from here.
  KeyValueStore* store = world().Service<KeyValueStore>();
  if (store && store->GetInt("AppOpenFirstTime", 0) != 0)
    ShowAppOpenAdIfAvailable();
  else if (store)
    store->SetInt("AppOpenFirstTime", 1);
}

void AppOpen_Code::OnApplicationPause(bool paused) {
  if (!paused && !APPopendelay) ShowAppOpenAdIfAvailable();
}

void AppOpen_Code::LoadOpenApp() {
  AdNetworkSdk* network = sdk();
  if (!network) return;
  if (loading_ != kNoAd) network->Destroy(loading_);
  loading_ = network->CreateAd(AdFormat::AppOpen, AppOpenId);
  network->Load(loading_);
}

void AppOpen_Code::ShowAppOpenAdIfAvailable() {
  // Tested before anything else, so the flag is used up by the first attempt after the game's own
  // ad even when no app-open ad is loaded, and cannot hold back a later one.
  if (AdsManager* manager = AdsManager::instance.get(); manager && manager->isPausedDuetoAd) {
    manager->isPausedDuetoAd = false;
    return;
  }
  if (ad == kNoAd || isShowingAd) return;
  // Fractional hours: an ad loaded at 10:00 counts 3.5 at 13:30 and may be shown, while at 14:00
  // it reaches 4 and is not.
  const double hours = std::chrono::duration<double, std::ratio<3600>>(utcNow() - loadTime).count();
  if (hours >= kMaxAgeHours) return;  // too old: neither shown nor replaced
  AdNetworkSdk* network = sdk();
  if (!network) return;
  // Set before Show, because the display handlers accept only this handle and an event may arrive
  // during the call.
  shown_ = ad;
  network->Show(ad);
}

void AppOpen_Code::HandleLoaded(AdHandle handle) {
  // kNoAd is tested on its own because loading_ holds that same value when nothing is loading, and
  // the two would otherwise match.
  if (handle == kNoAd || handle != loading_) return;
  // A replaced ad that was never shown is the SDK's to forget.
  if (ad != kNoAd && ad != shown_)
    if (AdNetworkSdk* network = sdk()) network->Destroy(ad);
  ad = handle;
  loading_ = kNoAd;
  loadTime = utcNow();
}

void AppOpen_Code::HandleLoadFailed(AdHandle handle, const AdError& error) {
  if (handle == kNoAd || handle != loading_) return;
  log().Info("Failed to load the ad. (reason: " + error.message + ")");
  loading_ = kNoAd;
}

void AppOpen_Code::HandlePresented(AdHandle handle) {
  if (handle == kNoAd || handle != shown_) return;
  log().Info("Displayed app open ad");
  isShowingAd = true;
}

void AppOpen_Code::HandleImpression(AdHandle handle) {
  if (handle != kNoAd && handle == shown_) log().Info("Recorded ad impression");
}

void AppOpen_Code::HandlePaid(AdHandle handle, const std::string& currency, int64_t valueMicros) {
  if (handle != kNoAd && handle == shown_)
    log().Info("Received paid event. (currency: " + currency + ", value: " + std::to_string(valueMicros));
}

void AppOpen_Code::HandleDismissed(AdHandle handle) {
  if (handle == kNoAd || handle != shown_) return;
  log().Info("Closed app open ad");
  if (AdNetworkSdk* network = sdk()) network->Destroy(handle);
  shown_ = kNoAd;
  ad = kNoAd;
  isShowingAd = false;
  LoadOpenApp();
}

void AppOpen_Code::HandleFailedToPresent(AdHandle handle, const AdError& error) {
  if (handle == kNoAd || handle != shown_) return;
  log().Info("Failed to present the ad (reason: " + error.message + ")");
  shown_ = kNoAd;
  ad = kNoAd;
  LoadOpenApp();
}

}  // namespace bv
