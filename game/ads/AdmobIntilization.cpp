/*
 * Runs the direct network's banner, interstitial and rewarded ads and routes the SDK's events to
 * their receivers. Events reach SdkEvents on the SDK's thread, cross to the main thread through
 * the queue and come out in toTheReceivers, which looks up the receivers alive at that moment; a
 * reward takes the isreward flag instead, and Update picks it up. Awake has to run before Start,
 * because it fills in the unit ids the first requests use. The ad handles are static and so
 * outlast a single component, with kNoAd marking an empty slot.
 */
#include "game/ads/AdmobIntilization.h"

#include "game/ads/AdsManager.h"
#include "game/ads/AppOpen_Code.h"
#include "game/ads/BigBanner.h"
#include "game/flow/Static.h"
#include "game/ui/Messenger.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/sdk/AdNetworkHandOver.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/store/KeyValueStore.h"

namespace bv {
namespace {

// The hand-over's target: it lives as long as the process, so an event still queued when its
// receiver goes finds the slots empty instead of a freed object. Each receiver picks the events
// of its own ads.
class ToTheReceivers final : public AdNetworkListener {
 public:
  void OnAdLoaded(AdHandle ad) override {
    if (AppOpen_Code* o = AppOpen_Code::current.get()) o->HandleLoaded(ad);
  }
  void OnAdLoadFailed(AdHandle ad, const AdError& error) override {
    if (BigBanner* b = BigBanner::instance.get()) b->HandleLoadFailed(ad, error);
    if (AppOpen_Code* o = AppOpen_Code::current.get()) o->HandleLoadFailed(ad, error);
  }
  void OnAdPresented(AdHandle ad) override {
    if (AppOpen_Code* o = AppOpen_Code::current.get()) o->HandlePresented(ad);
  }
  void OnAdFailedToPresent(AdHandle ad, const AdError& error) override {
    if (AppOpen_Code* o = AppOpen_Code::current.get()) o->HandleFailedToPresent(ad, error);
  }
  void OnImpressionRecorded(AdHandle ad) override {
    if (AppOpen_Code* o = AppOpen_Code::current.get()) o->HandleImpression(ad);
  }
  void OnAdPaid(AdHandle ad, const std::string& currency, int64_t valueMicros) override {
    if (AppOpen_Code* o = AppOpen_Code::current.get()) o->HandlePaid(ad, currency, valueMicros);
  }
  void OnAdClosed(AdHandle ad) override {
    // Both receivers are offered each close; HandleClosed drops handles that are neither its
    // interstitial nor its rewarded ad.
    if (AdmobIntilization* a = AdmobIntilization::_instance.get()) a->HandleClosed(ad);
    if (AppOpen_Code* o = AppOpen_Code::current.get()) o->HandleDismissed(ad);
  }
};
// Has no state of its own, so one object can serve the SdkEvents of successive components.
ToTheReceivers toTheReceivers;

}  // namespace

// On the SDK's thread: the reward raises the flag; everything else goes through the queue.
class AdmobIntilization::SdkEvents final : public AdNetworkListener {
 public:
  // The reward flag is the isreward member of the component that owns this object. It is declared
  // before events_ and therefore destroyed after it, which keeps the reference valid.
  SdkEvents(MainThreadQueue& queue, HandOverFlag& reward) : handOver_(queue, toTheReceivers), reward_(reward) {}
  void OnAdLoaded(AdHandle ad) override { handOver_.OnAdLoaded(ad); }
  void OnAdLoadFailed(AdHandle ad, const AdError& error) override { handOver_.OnAdLoadFailed(ad, error); }
  void OnAdPresented(AdHandle ad) override { handOver_.OnAdPresented(ad); }
  void OnAdFailedToPresent(AdHandle ad, const AdError& error) override { handOver_.OnAdFailedToPresent(ad, error); }
  void OnImpressionRecorded(AdHandle ad) override { handOver_.OnImpressionRecorded(ad); }
  void OnAdPaid(AdHandle ad, const std::string& currency, int64_t valueMicros) override {
    handOver_.OnAdPaid(ad, currency, valueMicros);
  }
  void OnAdClosed(AdHandle ad) override { handOver_.OnAdClosed(ad); }
  // The handle is dropped here: the flag says that a reward was earned, not by which ad.
  void OnRewardEarned(AdHandle) override { reward_.Raise(); }

 private:
  AdNetworkHandOver handOver_;
  HandOverFlag& reward_;
};

// The match is exact and case-sensitive: "top-left" gives TopLeft, while "Top" or an empty name
// gives the fallback.
BannerAnchor ParseBannerAnchor(const std::string& name, BannerAnchor fallback) {
  if (name == "top") return BannerAnchor::Top;
  if (name == "bottom") return BannerAnchor::Bottom;
  if (name == "top-left") return BannerAnchor::TopLeft;
  if (name == "top-right") return BannerAnchor::TopRight;
  if (name == "bottom-left") return BannerAnchor::BottomLeft;
  if (name == "bottom-right") return BannerAnchor::BottomRight;
  if (name == "centre" || name == "center") return BannerAnchor::Center;
  return fallback;
}

BV_DEFINE_COMPONENT(AdmobIntilization)

void AdmobIntilization::Describe(TypeBuilder<AdmobIntilization>& t) {
  t.Field("bannerID", &AdmobIntilization::bannerID);
  t.Field("interstitialID", &AdmobIntilization::interstitialID);
  t.Field("rewardID", &AdmobIntilization::rewardID);
  t.Field("adSize", &AdmobIntilization::adSize);
  t.Field("adPosition", &AdmobIntilization::adPosition);
  t.Field("callBackObject", &AdmobIntilization::callBackObject);
  t.Operation("RequestBanner", &AdmobIntilization::RequestBanner);
  t.Operation("bannerShow", &AdmobIntilization::bannerShow);
  t.Operation("bannerHide", &AdmobIntilization::bannerHide);
  t.Operation("bannerTopPos", &AdmobIntilization::bannerTopPos);
  t.Operation("bannerBottomPos", &AdmobIntilization::bannerBottomPos);
  t.Operation("DestroyBanner", &AdmobIntilization::DestroyBanner);
  t.Operation("RequestInterstitial", &AdmobIntilization::RequestInterstitial);
  t.Operation("ShowInterstialAd", &AdmobIntilization::ShowInterstialAd);
  t.Operation("RequesRewardAd", &AdmobIntilization::RequesRewardAd);
  t.Operation("ShowRewardAd", &AdmobIntilization::ShowRewardAd);
  t.Operation("DelayRequest", &AdmobIntilization::DelayRequest);
}

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// SdkEvents, which the header only declares.
AdmobIntilization::AdmobIntilization() = default;
AdmobIntilization::~AdmobIntilization() = default;

AdNetworkSdk* AdmobIntilization::sdk() const { return world().Service<AdNetworkSdk>(); }

// Without a store, or without the key, ads count as not stopped.
bool AdmobIntilization::AdsStopped() const {
  const KeyValueStore* store = world().Service<KeyValueStore>();
  return store && store->GetInt("AdsStop", 0) != 0;
}

void AdmobIntilization::Awake() {
  // The ad objects are the SDK's: when no live orchestrator held them (a new process, or a new
  // world in tests), the handles left over name nothing of this SDK.
  if (!_instance) {
    bannerView = interstitial = rewardedAd = kNoAd;
    requestReward = 0;
  }
  // The newest component takes the slot even from a live one; in that case the handles above are
  // kept and it carries on with the existing ads.
  _instance = this;
  if (const SdkConfig* config = world().Service<SdkConfig>()) {
    // Ids set in content win; the settings fill only the empty ones.
    if (bannerID.empty()) bannerID = config->network.bannerUnitId;
    if (interstitialID.empty()) interstitialID = config->network.interstitialUnitId;
    if (rewardID.empty()) rewardID = config->network.rewardedUnitId;
  }
}

void AdmobIntilization::Start() {
  AdNetworkSdk* network = sdk();
  MainThreadQueue* queue = world().Service<MainThreadQueue>();
  if (!network || !queue) return;
  if (!events_) events_ = std::make_unique<SdkEvents>(*queue, isreward);
  // Set before initialisation starts, so that the listener is in place for the first events.
  network->SetListener(events_.get());
  // The completion runs on the SDK's thread: it only asks for the continuation on the main thread.
  network->Initialise([network] {
    // The continuation looks up _instance when it runs instead of capturing this, so a component
    // destroyed in the meantime is noticed, and one that replaced it gets the requests.
    network->RunOnNextUpdate([] {
      AdmobIntilization* self = _instance.get();
      if (!self) return;
      self->log().Info("Initialization complete.");
      self->RequestBanner();
      self->RequestInterstitial();
      self->RequesRewardAd();
    });
  });
}

void AdmobIntilization::OnDestroy() {
  // The SDK runs its events only while the main thread waits for it in the frame's input phase,
  // so once the listener is withdrawn here nothing can reach this object any more.
  if (events_)
    if (AdNetworkSdk* network = sdk()) network->SetListener(nullptr);
}

void AdmobIntilization::Update() {
  if (!isreward.Take()) return;
  // Scheduled before the recipient is looked up, so the next rewarded ad is requested even when
  // nobody is left to receive this reward.
  Invoke("DelayRequest", 0.1f);
  SceneObject* recipient = callBackObject.get();
  if (!recipient) return;  // its scene is gone: the reward is dropped
  for (const auto& component : recipient->components()) component->CallOperation("VideoWatches");
}

void AdmobIntilization::DelayRequest() { RequesRewardAd(); }

void AdmobIntilization::RequestBanner() {
  AdNetworkSdk* network = sdk();
  if (!network) return;
  // The old banner goes first: its handle is overwritten below, and nothing here could destroy it
  // afterwards.
  DestroyBanner();
  bannerView = network->CreateBanner(bannerID, BannerSize::AnchoredAdaptive(network->StandardBannerWidth()),
                                     ParseBannerAnchor(adPosition, BannerAnchor::Bottom));
  network->Load(bannerView);
  // Asked for right after the load is started, without waiting for a loaded event.
  bannerShow();
}

// This and RequestBanner call each other. With an empty slot, RequestBanner stores the new handle
// before it calls back, so the second pass takes the Show branch; that relies on CreateBanner
// returning something other than kNoAd.
void AdmobIntilization::bannerShow() {
  if (bannerView == kNoAd) {
    RequestBanner();
    return;
  }
  if (AdNetworkSdk* network = sdk()) network->Show(bannerView);
}

// Keeps the handle, so bannerShow can bring the same banner back without creating a new one.
void AdmobIntilization::bannerHide() {
  if (bannerView != kNoAd)
    if (AdNetworkSdk* network = sdk()) network->HideBanner(bannerView);
}

// Moves and shows an existing banner only; unlike bannerShow it does not create one when the slot
// is empty.
void AdmobIntilization::bannerTopPos() {
  if (AdsStopped() || bannerView == kNoAd) return;
  if (AdNetworkSdk* network = sdk()) {
    network->SetBannerAnchor(bannerView, BannerAnchor::Top);
    network->Show(bannerView);
    log().Info("??");
  }
}

void AdmobIntilization::bannerBottomPos() {
  if (AdsStopped() || bannerView == kNoAd) return;
  if (AdNetworkSdk* network = sdk()) {
    network->SetBannerAnchor(bannerView, BannerAnchor::Bottom);
    network->Show(bannerView);
  }
}

void AdmobIntilization::DestroyBanner() {
  if (bannerView == kNoAd) return;
  if (AdNetworkSdk* network = sdk()) network->Destroy(bannerView);
  // Cleared even when the SDK is not there, so a second call does nothing and the next bannerShow
  // requests a fresh banner.
  bannerView = kNoAd;
}

// Replaces the current interstitial whatever its state, so an unfinished load is given up. The new
// handle is stored at once, which is why a handle other than kNoAd does not mean that the ad is
// loaded.
void AdmobIntilization::RequestInterstitial() {
  AdNetworkSdk* network = sdk();
  if (!network) return;
  if (interstitial != kNoAd) network->Destroy(interstitial);
  interstitial = network->CreateAd(AdFormat::Interstitial, interstitialID);
  ++interstitialrequest;
  network->Load(interstitial);
}

void AdmobIntilization::ShowInterstialAd() {
  AdNetworkSdk* network = sdk();
  if (!network || interstitial == kNoAd) return;
  // An unloaded interstitial shows nothing, yet the turn counts as the game's own ad.
  network->Show(interstitial);
  if (AdsManager* manager = AdsManager::instance.get()) manager->isPausedDuetoAd = true;
}

// A query with a side effect: an interstitial that is not loaded, even one still loading, is
// destroyed and requested anew. Calling this repeatedly restarts the load each time, and the
// answer after a restart is true only if the new ad is loaded by the time of the second test.
bool AdmobIntilization::HasAdmobInterstialAvaible() {
  AdNetworkSdk* network = sdk();
  if (!network) return false;
  if (!network->IsLoaded(interstitial)) RequestInterstitial();
  return network->IsLoaded(interstitial);
}

void AdmobIntilization::RequesRewardAd() {
  AdNetworkSdk* network = sdk();
  if (!network) return;
  if (rewardedAd != kNoAd) network->Destroy(rewardedAd);
  rewardedAd = network->CreateAd(AdFormat::Rewarded, rewardID);
  // Static, unlike interstitialrequest: it goes on counting across components until an Awake finds
  // no live instance.
  ++requestReward;
  network->Load(rewardedAd);
}

void AdmobIntilization::ShowRewardAd() {
  AdNetworkSdk* network = sdk();
  if (!network) return;
  // Only a loaded ad is shown and marks the pause as caused by an ad. Otherwise a fresh load
  // starts and the player gets a message; nothing shows the ad by itself later, so it has to be
  // asked for again.
  if (network->IsLoaded(rewardedAd)) {
    network->Show(rewardedAd);
    if (AdsManager* manager = AdsManager::instance.get()) manager->isPausedDuetoAd = true;
    return;
  }
  RequesRewardAd();
  if (Messenger* toast = Messenger::Instance.get()) toast->Show("Network Not Available", true);
}

// Has the same side effect as HasAdmobInterstialAvaible: a rewarded ad still loading is replaced
// by a new request.
bool AdmobIntilization::HasRewardedAvaiable() {
  AdNetworkSdk* network = sdk();
  if (!network) return false;
  if (!network->IsLoaded(rewardedAd)) RequesRewardAd();
  return network->IsLoaded(rewardedAd);
}

void AdmobIntilization::HandleClosed(AdHandle ad) {
  // Empty slots hold kNoAd as well, so without this test such a handle would match one and trigger
  // a request.
  if (ad == kNoAd) return;
  // Compared with the current handles, so a late close of an ad already replaced matches neither
  // branch and does not cost the new ad its load.
  if (ad == interstitial) {
    Static::GA_InterstitialEventAdMob(log());
    RequestInterstitial();
  } else if (ad == rewardedAd) {
    RequesRewardAd();
  }
}

}  // namespace bv
