/*
 * Takes the mediation SDK from start-up to payout. Awake claims the single slot and fills in
 * settings, and shortly afterwards LoadAds hooks up the listener and initialises the SDK. Events
 * then pass through the hand-over queue to toTheOrchestrator, which calls the Handle methods of
 * the current instance. Until HandleInitialised has raised isMaxInitialized, requests to load or
 * show interstitials and rewarded videos do nothing. A shown rewarded video leaves one pending
 * Callback, which Answer settles once, whichever event comes first.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <cctype>

#include "game/ads/AdCaller.h"
#include "game/ads/AdmobIntilization.h"
#include "game/ads/BigBanner.h"
#include "game/flow/Static.h"
#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/SystemMemory.h"
#include "platform/sdk/EventAnalyticsSdk.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/MediationHandOver.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/store/KeyValueStore.h"

namespace bv {
namespace {

// The hand-over's target: it lives as long as the process, so an event still queued when an
// orchestrator goes finds the slot empty instead of a freed object.
class ToTheOrchestrator final : public MediationListener {
 public:
  void OnInitialised() override {
    if (AdsManager* m = AdsManager::instance.get()) m->HandleInitialised();
  }
  void OnAdLoaded(AdFormat format, const std::string&) override {
    if (AdsManager* m = AdsManager::instance.get()) m->HandleLoaded(format);
  }
  void OnAdLoadFailed(AdFormat format, const std::string&, const AdError& error) override {
    if (AdsManager* m = AdsManager::instance.get()) m->HandleLoadFailed(format, error);
  }
  void OnAdDisplayFailed(AdFormat format, const std::string&, const AdError& error) override {
    if (AdsManager* m = AdsManager::instance.get()) m->HandleDisplayFailed(format, error);
  }
  void OnAdHidden(AdFormat format, const std::string&) override {
    if (AdsManager* m = AdsManager::instance.get()) m->HandleHidden(format);
  }
  void OnAdClicked(AdFormat format, const std::string&) override {
    if (AdsManager* m = AdsManager::instance.get()) m->HandleClicked(format);
  }
  void OnRewardReceived(const std::string&) override {
    if (AdsManager* m = AdsManager::instance.get()) m->HandleRewardReceived();
  }
  void OnRevenuePaid(const AdImpression& impression) override {
    if (AdsManager* m = AdsManager::instance.get()) m->HandleRevenuePaid(impression);
  }
};
ToTheOrchestrator toTheOrchestrator;

constexpr int kLowMemoryMegabytes = 1024;

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, so each byte passes through unsigned
  // char before the call.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void FillFromSettings(std::string& field, const std::string& setting) {
  if (field.empty()) field = setting;
}

}  // namespace

BV_DEFINE_COMPONENT(AdsManager)

void AdsManager::Describe(TypeBuilder<AdsManager>& t) {
  t.Field("maxSdkKey", &AdsManager::maxSdkKey);
  t.Field("InterstitialAdUnitId_Android", &AdsManager::InterstitialAdUnitId_Android);
  t.Field("RewardedAdUnitId_Android", &AdsManager::RewardedAdUnitId_Android);
  t.Field("MRecAdUnitId", &AdsManager::MRecAdUnitId);
  // LoadAds, LoadInterstitial and LoadRewardedAd are also started through Invoke with these same
  // strings, so a rename has to change the registration and the Invoke calls together.
  t.Operation("LoadAds", &AdsManager::LoadAds);
  t.Operation("ShowInterstitial", &AdsManager::ShowInterstitial);
  t.Operation("ShowMRECBanner", &AdsManager::ShowMRECBanner);
  t.Operation("HideMRECBanner", &AdsManager::HideMRECBanner);
  t.Operation("RequestInter", &AdsManager::RequestInter);
  t.Operation("RequestVideo", &AdsManager::RequestVideo);
  t.Operation("ShowMaxInterstitial", &AdsManager::ShowMaxInterstitial);
  t.Operation("MuteAudio", &AdsManager::MuteAudio);
  t.Operation("SelfDestroy", &AdsManager::SelfDestroy);
  t.Operation("LoadInterstitial", &AdsManager::LoadInterstitial);
  t.Operation("LoadRewardedAd", &AdsManager::LoadRewardedAd);
}

// Constructor and destructor are defined here and not in the header, since handOver_ is a
// unique_ptr to a type the header only forward-declares, and deleting it needs the full
// definition.
AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

MediationSdk* AdsManager::sdk() const { return world().Service<MediationSdk>(); }

void AdsManager::Awake() {
  // Read before the claim, because a successful claim fills the slot and the test would then tell
  // nothing.
  const bool fresh = !instance;
  if (!ClaimInstanceSlot(instance, *this, SecondCopy::DestroyObjectNow)) return;
  world().DontDestroyOnLoad(&object());
  if (fresh) {
    // The first orchestrator of a process (of a world, in tests): the process-wide ad state
    // starts here, so nothing of an earlier world's SDK is carried over.
    AdCaller::_countAds = 0;
    InterstitialAdUnitId.clear();
    RewardedAdUnitId.clear();
    bannerShowing = false;
  }
  if (const SdkConfig* config = world().Service<SdkConfig>()) {
    FillFromSettings(maxSdkKey, config->mediation.sdkKey);
    FillFromSettings(InterstitialAdUnitId_Android, config->mediation.interstitialUnitId);
    FillFromSettings(RewardedAdUnitId_Android, config->mediation.rewardedUnitId);
    FillFromSettings(MRecAdUnitId, config->mediation.mrecUnitId);
  }
  // Small devices get no banners, for good: nothing clears the flag.
  if (const SystemMemory* memory = world().Service<SystemMemory>()) {
    // A reading of zero or less sets no flag, and the limit is inclusive: 1024 MB stops the
    // banners, 1025 does not. BigBanner reads AdsStop before it requests, shows or hides.
    const int megabytes = memory->totalMegabytes();
    if (KeyValueStore* store = world().Service<KeyValueStore>();
        store && megabytes > 0 && megabytes <= kLowMemoryMegabytes)
      store->SetInt("AdsStop", 1);
  }
  Invoke("LoadAds", 0.01f);
}

void AdsManager::OnDestroy() {
  // A duplicate turned away by Awake has no hand-over and so leaves the surviving orchestrator's
  // listener in place. The owner must unhook its own, because handOver_ is freed with this object.
  if (handOver_)
    if (MediationSdk* mediation = sdk()) mediation->SetListener(nullptr);
}

void AdsManager::LoadAds() {
  MediationSdk* mediation = sdk();
  if (!mediation) return;
  InterstitialAdUnitId = InterstitialAdUnitId_Android;
  RewardedAdUnitId = RewardedAdUnitId_Android;
  MainThreadQueue* queue = world().Service<MainThreadQueue>();
  if (!queue) {
    log().Warning("no main-thread queue for the mediation SDK's events: its ads stay off");
    return;
  }
  if (!handOver_) handOver_ = std::make_unique<MediationHandOver>(*queue, toTheOrchestrator);
  // The listener and the key go in before Initialise, so that the initialised event, which starts
  // the first loads, has somewhere to arrive.
  mediation->SetListener(handOver_.get());
  mediation->SetSdkKey(maxSdkKey);
  mediation->Initialise();
}

void AdsManager::HandleInitialised() {
  log().Info("MAX SDK Initialized");
  // Must come before the loads below: LoadInterstitial and LoadRewardedAd return at once while
  // this is false.
  isMaxInitialized = true;
  // Interstitials, then the MREC, then rewarded videos.
  LoadInterstitial();
  if (MediationSdk* mediation = sdk()) mediation->CreateMrec(MRecAdUnitId, ScreenPosition::BottomLeft);
  LoadRewardedAd();
}

void AdsManager::LoadInterstitial() {
  MediationSdk* mediation = sdk();
  if (!isMaxInitialized || !mediation) return;
  log().Info("Interstitial loading start=>");
  MuteAudio();
  mediation->LoadInterstitial(InterstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() {
  MediationSdk* mediation = sdk();
  if (!isMaxInitialized || !mediation) return;
  log().Info("Rewarded loading start=>");
  MuteAudio();
  mediation->LoadRewarded(RewardedAdUnitId);
}

void AdsManager::HandleLoaded(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      log().Info("Max Interstitial ad loaded");
      interRequestTime = 0;
      break;
    case AdFormat::Rewarded:
      log().Info("RewardedAd Loaded event");
      rewardRequestTime = 0;
      break;
    case AdFormat::Mrec:
      log().Info("MAX MRec ad loaded");
      break;
    default:
      break;
  }
}

// Failures one, two and three in a row find the counter at 0, 1 and 2, and each books a reload in
// 5 seconds; the fourth finds 3 and books nothing. A direct call of LoadInterstitial or
// LoadRewardedAd, as the show and request methods make when no ad is ready, still loads, because
// those two do not look at the counter.
void AdsManager::HandleLoadFailed(AdFormat format, const AdError& error) {
  switch (format) {
    case AdFormat::Interstitial:
      log().Info("Interstitial FailedToReceiveAd=>" + error.message);
      if (interRequestTime <= 2) {
        ++interRequestTime;
        Invoke("LoadInterstitial", 5);
      }
      break;
    case AdFormat::Rewarded:
      log().Info("Rewarded Failed ToReceive with error code" + error.message);
      Answer(false);
      if (rewardRequestTime <= 2) {
        ++rewardRequestTime;
        Invoke("LoadRewardedAd", 5);
      }
      break;
    case AdFormat::Mrec:
      log().Info(std::string("MAX MRec ad failed to load with error code: ") + error.codeName());
      break;
    default:
      break;
  }
}

// An interstitial that could not be displayed uses the same counter as failed loads, with the same
// limit: below 3 here equals at most 2 there. A rewarded failure ends in a false answer, so the
// caller is not left waiting.
void AdsManager::HandleDisplayFailed(AdFormat format, const AdError& error) {
  if (format == AdFormat::Interstitial) {
    if (interRequestTime < 3) {
      ++interRequestTime;
      Invoke("LoadInterstitial", 5);
    }
  } else if (format == AdFormat::Rewarded) {
    log().Info("RewardedAd FailedToShow with error code" + error.message);
    Answer(false);
  }
}

void AdsManager::HandleHidden(AdFormat format) {
  if (format == AdFormat::Interstitial) {
    log().Info("Interstitial ad is dismissed=>");
    Static::GA_InterstitialEventMaxSDK(log());
    Invoke("LoadInterstitial", 0.5f);
  } else if (format == AdFormat::Rewarded) {
    log().Info("RewardedAd hidden event received");
    // If HandleRewardReceived came first, it has already used up the callback and this does
    // nothing; the false reaches only a caller still waiting when the video closes.
    Answer(false);
    LoadRewardedAd();
  }
}

void AdsManager::HandleClicked(AdFormat format) {
  if (format == AdFormat::Mrec) log().Info("MAX MRec ad clicked");
}

void AdsManager::HandleRewardReceived() {
  log().Info("Video event for EarnedReward=>");
  Answer(true);
  rewardRequestTime = 0;
  LoadRewardedAd();
}

// Reports only impressions whose network name is AdMob in whatever letter case: "admob" and
// "ADMOB" both pass, and another name returns without an event. AppLovin is logged as the
// platform, the paying network as the source.
void AdsManager::HandleRevenuePaid(const AdImpression& impression) {
  if (Lower(impression.networkName) != Lower("AdMob")) return;
  EventAnalyticsSdk* events = world().Service<EventAnalyticsSdk>();
  if (!events) return;
  events->LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                     {"ad_source", impression.networkName},
                                     {"ad_unit_name", impression.adUnitId},
                                     {"ad_format", std::string(AdFormatName(impression.format))},
                                     {"value", impression.revenue},
                                     {"currency", std::string("USD")}});
}

void AdsManager::Answer(bool rewarded) {
  if (!Callback) return;
  auto callback = std::move(Callback);
  // A moved-from std::function is left in an unspecified state, so it takes this assignment to
  // make the empty test above reliable for the next call.
  Callback = nullptr;
  callback(rewarded);
}

// Prefers the mediation's ad. When none is ready it requests one for a later call and tries the
// direct network at once. The flag is raised only where an ad is about to be shown, since
// AppOpen_Code skips one showing for it.
void AdsManager::ShowInterstitial() {
  MediationSdk* mediation = sdk();
  if (!isMaxInitialized || !mediation) return;
  if (mediation->IsInterstitialReady(InterstitialAdUnitId)) {
    log().Info("Showing interstitial");
    isPausedDuetoAd = true;
    mediation->ShowInterstitial(InterstitialAdUnitId);
    return;
  }
  log().Info("Interstitial is not loaded");
  LoadInterstitial();
  AdmobIntilization* network = AdmobIntilization::_instance.get();
  if (network && network->HasAdmobInterstialAvaible()) {
    isPausedDuetoAd = true;
    network->ShowInterstialAd();
    log().Info("AdmobAd");
  }
}

void AdsManager::ShowRewardedAd(std::function<void(bool)> callback) {
  MediationSdk* mediation = sdk();
  if (!isMaxInitialized || !mediation) return;
  Callback = std::move(callback);
  if (mediation->IsRewardedReady(RewardedAdUnitId)) {
    isPausedDuetoAd = true;
    mediation->ShowRewarded(RewardedAdUnitId);
    return;
  }
  // The caller hears false before the direct network is tried. RewardedVideoAdCaller uses that
  // answer to set Static::adType to Admob, which is therefore in place before the fallback starts;
  // a payout there does not come through this callback.
  Answer(false);
  LoadRewardedAd();
  if (AdmobIntilization* network = AdmobIntilization::_instance.get()) network->ShowRewardAd();
  isPausedDuetoAd = true;
}

void AdsManager::ShowMRECBanner() {
  if (MediationSdk* mediation = sdk()) mediation->ShowMrec(MRecAdUnitId);
}

void AdsManager::HideMRECBanner() {
  if (MediationSdk* mediation = sdk()) mediation->HideMrec(MRecAdUnitId);
}

void AdsManager::ShowMRECBannerPosition(ScreenPosition position) {
  MediationSdk* mediation = sdk();
  if (!mediation) return;
  mediation->CreateMrec(MRecAdUnitId, position);
  mediation->ShowMrec(MRecAdUnitId);
}

void AdsManager::RequestInter() {
  MediationSdk* mediation = sdk();
  if (isMaxInitialized && mediation && !mediation->IsInterstitialReady(InterstitialAdUnitId)) LoadInterstitial();
}

void AdsManager::RequestVideo() {
  MediationSdk* mediation = sdk();
  if (isMaxInitialized && mediation && !mediation->IsRewardedReady(RewardedAdUnitId)) LoadRewardedAd();
}

bool AdsManager::IsVideoLoaded() const {
  const MediationSdk* mediation = sdk();
  return isMaxInitialized && mediation && mediation->IsRewardedReady(RewardedAdUnitId);
}

void AdsManager::ShowMaxInterstitial() {
  MediationSdk* mediation = sdk();
  if (isMaxInitialized && mediation && mediation->IsInterstitialReady(InterstitialAdUnitId))
    mediation->ShowInterstitial(InterstitialAdUnitId);
}

void AdsManager::MuteAudio() {
  MediationSdk* mediation = sdk();
  if (!mediation) return;
  const KeyValueStore* store = world().Service<KeyValueStore>();
  // Only a stored 0 mutes: a missing store or a missing entry counts as 1, which leaves the sound
  // on.
  mediation->SetMuted((store ? store->GetInt("Audio", 1) : 1) == 0);
}

void AdsManager::SelfDestroy() {
  // The slot is emptied first, so events still queued find no orchestrator and a new one can claim
  // it, whenever the object itself goes.
  instance = nullptr;
  world().Destroy(&object());
}

}  // namespace bv
