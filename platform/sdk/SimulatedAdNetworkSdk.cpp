/*
 * Simulates an ad network whose ads are known by handle, changing their state at the call and
 * reporting what happened later, from work queued on the SdkWorker. An ad is created, loaded until
 * its state is Ready, then shown. The outcome of a load is drawn when Load is called, and the
 * delayed step only applies it. A full-screen show occupies showing_ until FinishShow clears it,
 * and the ad must then be loaded again. State is guarded by mutex_, which is released before the
 * listener is called, so the listener may call back into the SDK.
 */
#include "platform/sdk/SimulatedAdNetworkSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkWorker.h"

namespace bv {

BannerSize BannerSize::AnchoredAdaptive(int width) {
  // Landscape adaptive banners are about a tenth as high as wide, within the network's limits.
  const int w = std::max(width, 1);
  // A width of 600 gives a height of 60, 1000 gives 100 cut to 90, and 200 gives 20 raised to 32.
  return {w, std::clamp(w / 10, 32, 90)};
}

// The constant mixed into the seed differs from the one in SimulatedMediationSdk, so the two SDKs
// start their generators from different values even when given the same seed.
SimulatedAdNetworkSdk::SimulatedAdNetworkSdk(AdNetworkSettings settings, SdkWorker& worker, MainThreadQueue& mainThread,
                                             const SdkClock& clock, Log& log, uint64_t seed)
    : settings_(std::move(settings)),
      worker_(worker),
      mainThread_(mainThread),
      clock_(clock),
      log_(log),
      random_(seed ^ 0x6e6574776f726bull) {}

template <typename Event>
void SimulatedAdNetworkSdk::Raise(double dueSeconds, Event event) {
  // The listener is looked up when the event runs, not when it is raised: one replaced in between
  // gets nothing, and the new one gets the event. Callers may hold mutex_ here, because the worker
  // lets go of its own lock before it runs work, so the two locks are not taken in opposite
  // orders.
  worker_.Schedule(dueSeconds, [this, event = std::move(event)]() mutable {
    AdNetworkListener* listener;
    {
      std::lock_guard lock(mutex_);
      listener = listener_;
    }
    if (listener) event(*listener);
  });
}

void SimulatedAdNetworkSdk::SetListener(AdNetworkListener* listener) {
  std::lock_guard lock(mutex_);
  Changed();
  listener_ = listener;
}

void SimulatedAdNetworkSdk::Initialise(std::function<void()> onComplete) {
  {
    std::lock_guard lock(mutex_);
    Changed();
    // A repeated call ends here and its onComplete is dropped, since initialising_ is not cleared
    // again.
    if (initialising_) return;
    initialising_ = true;
  }
  log_.Info("ad network SDK (simulated): initialising");
  worker_.Schedule(clock_.Now() + settings_.initialiseSeconds, [done = std::move(onComplete)] {
    if (done) done();
  });
}

void SimulatedAdNetworkSdk::RunOnNextUpdate(std::function<void()> action) { mainThread_.Post(std::move(action)); }

// The reference points into settings_, which is const and lives as long as the SDK, so the address
// handed to AdUnitState stays valid.
const AdUnitBehaviour& SimulatedAdNetworkSdk::BehaviourOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner:
    case AdFormat::Mrec:
      return settings_.banner;
    case AdFormat::Rewarded:
      return settings_.rewarded;
    case AdFormat::AppOpen:
      return settings_.appOpen;
    default:
      return settings_.interstitial;
  }
}

AdHandle SimulatedAdNetworkSdk::CreateBanner(const std::string& unitId, BannerSize size, BannerAnchor anchor) {
  std::lock_guard lock(mutex_);
  Changed();
  // Handles count up and are not reused, so a delayed step for a destroyed ad cannot hit a newer
  // one.
  const AdHandle handle = nextHandle_++;
  Ad& ad = ads_[handle];
  ad.format = AdFormat::Banner;
  ad.unitId = unitId;
  ad.state = AdUnitState(&BehaviourOf(AdFormat::Banner));
  ad.size = size;
  ad.anchor = anchor;
  return handle;
}

void SimulatedAdNetworkSdk::SetBannerAnchor(AdHandle banner, BannerAnchor anchor) {
  std::lock_guard lock(mutex_);
  // Counted before the handle is looked up: an extra count costs a polling caller one more look,
  // while a missed one would leave it with an old answer.
  Changed();
  if (auto it = ads_.find(banner); it != ads_.end()) it->second.anchor = anchor;
}

void SimulatedAdNetworkSdk::HideBanner(AdHandle banner) {
  std::lock_guard lock(mutex_);
  Changed();
  // Only the flag is cleared. The load state stays, so a later Show brings the banner back without
  // another load.
  if (auto it = ads_.find(banner); it != ads_.end()) it->second.visible = false;
}

AdHandle SimulatedAdNetworkSdk::CreateAd(AdFormat format, const std::string& unitId) {
  // Banners need a size and an anchor, so they are refused here and made by CreateBanner.
  if (format != AdFormat::Interstitial && format != AdFormat::Rewarded && format != AdFormat::AppOpen) return kNoAd;
  std::lock_guard lock(mutex_);
  Changed();
  const AdHandle handle = nextHandle_++;
  Ad& ad = ads_[handle];
  ad.format = format;
  ad.unitId = unitId;
  ad.state = AdUnitState(&BehaviourOf(format));
  return handle;
}

void SimulatedAdNetworkSdk::Load(AdHandle handle) {
  std::lock_guard lock(mutex_);
  Changed();
  auto it = ads_.find(handle);
  if (it == ads_.end()) return;
  bool fills = false;
  // The fill is drawn now, on the caller's side, so the sequence of random draws follows the order
  // of calls and not the worker's timing. When BeginLoad declines, no event follows.
  if (!it->second.state.BeginLoad(random_, fills)) return;
  const uint32_t generation = it->second.state.generation();
  worker_.Schedule(clock_.Now() + it->second.state.behaviour().loadSeconds, [this, handle, generation, fills] {
    AdNetworkListener* listener;
    {
      std::lock_guard inner(mutex_);
      Changed();
      auto ad = ads_.find(handle);
      // The ad may have been destroyed, or its state moved on to another generation, during the
      // delay. The old result is then dropped without an event.
      if (ad == ads_.end() || ad->second.state.generation() != generation) return;
      ad->second.state.FinishLoad(fills);
      listener = listener_;
    }
    // The state is already updated, so IsLoaded answers correctly even when nobody listens.
    if (!listener) return;
    if (fills)
      listener->OnAdLoaded(handle);
    else
      listener->OnAdLoadFailed(handle, AdError{AdError::kNoFill, "No fill."});
  });
}

bool SimulatedAdNetworkSdk::IsLoaded(AdHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = ads_.find(handle);
  return it != ads_.end() && it->second.state.phase() == AdUnitState::Phase::Ready;
}

void SimulatedAdNetworkSdk::Show(AdHandle handle) {
  const double now = clock_.Now();
  std::lock_guard lock(mutex_);
  Changed();
  auto it = ads_.find(handle);
  if (it == ads_.end()) return;
  Ad& ad = it->second;
  if (ad.format == AdFormat::Banner) {
    // Shown before its load completes, a banner appears when it has loaded.
    ad.visible = true;
    return;
  }
  // An ad that is not Ready is ignored without an event, unlike in SimulatedMediationSdk, which
  // reports a display failure.
  if (ad.state.phase() != AdUnitState::Phase::Ready) return;
  bool fails = false;
  // The order matters: while another ad is up, BeginShow is not called, so this ad keeps its state
  // and the generator is left alone.
  if (showing_ != kNoAd || !ad.state.BeginShow(random_, fails) || fails) {
    Raise(now, [handle](AdNetworkListener& l) {
      l.OnAdFailedToPresent(handle, AdError{AdError::kInternalError, "The ad could not be presented."});
    });
    return;
  }
  showing_ = handle;
  showingGeneration_ = ad.state.generation();
  shown_ = {ad.format, settings_.revenue.name, now, now + ad.state.behaviour().showSeconds};
  // Revenue becomes whole millionths: 0.0125 gives 12500. Rounding matters because the
  // floating-point product can land just below the whole number, which a plain cast would cut down
  // by one.
  const auto micros = static_cast<int64_t>(std::llround(settings_.revenue.revenue * 1e6));
  // One piece of work makes the three calls, so nothing else on the worker can come between them.
  Raise(now, [handle, micros](AdNetworkListener& l) {
    l.OnAdPresented(handle);
    l.OnImpressionRecorded(handle);
    l.OnAdPaid(handle, "USD", micros);
  });
  // Read at the moment of showing: switching the setting later neither cancels a close already
  // scheduled nor adds one.
  if (closedByPlayer_) return;
  const uint32_t generation = showingGeneration_;
  const bool watched = ad.state.behaviour().watchedToEnd;
  worker_.Schedule(now + ad.state.behaviour().showSeconds,
                   [this, handle, generation, watched] { FinishShow(handle, generation, watched); });
}

void SimulatedAdNetworkSdk::FinishShow(AdHandle handle, uint32_t generation, bool watched) {
  AdNetworkListener* listener;
  bool rewarded;
  {
    std::lock_guard lock(mutex_);
    Changed();
    // The first close wins. If the player closes at 3 s an ad timed to end at 5 s, the work at 5 s
    // finds showing_ cleared or taken by another show, and returns.
    if (showing_ != handle || showingGeneration_ != generation) return;
    showing_ = kNoAd;
    auto it = ads_.find(handle);
    rewarded = watched && it != ads_.end() && it->second.format == AdFormat::Rewarded;
    // A shown ad is spent: the network wants a fresh load (or a fresh object) for the next show.
    if (it != ads_.end()) it->second.state.Reset();
    listener = listener_;
  }
  if (!listener) return;
  // The reward comes before the close, so a listener that acts on the close already knows of it.
  if (rewarded) listener->OnRewardEarned(handle);
  listener->OnAdClosed(handle);
}

void SimulatedAdNetworkSdk::CloseShowing(bool watched) {
  const double now = clock_.Now();
  std::lock_guard lock(mutex_);
  Changed();
  if (showing_ == kNoAd) return;
  // The close is only queued, so showing() stays true until the worker runs it in an AdvanceTo.
  // The handle and generation are captured now, so it cannot end a later show of another ad.
  worker_.Schedule(now, [this, handle = showing_, generation = showingGeneration_, watched] {
    FinishShow(handle, generation, watched);
  });
}

void SimulatedAdNetworkSdk::SetClosedByPlayer(bool byPlayer) {
  std::lock_guard lock(mutex_);
  Changed();
  closedByPlayer_ = byPlayer;
}

bool SimulatedAdNetworkSdk::showing() const {
  std::lock_guard lock(mutex_);
  return showing_ != kNoAd;
}

bool SimulatedAdNetworkSdk::ShowingAd(ShownAd& out) const {
  std::lock_guard lock(mutex_);
  // When nothing is showing, out is left as the caller passed it.
  if (showing_ != kNoAd) out = shown_;
  return showing_ != kNoAd;
}

void SimulatedAdNetworkSdk::Destroy(AdHandle handle) {
  std::lock_guard lock(mutex_);
  Changed();
  // A destroyed ad that is on screen closes without events, as the real network's does.
  if (showing_ == handle) showing_ = kNoAd;
  // Load steps still waiting find no entry and stay silent. Events already handed to Raise do not
  // look at ads_, so an OnAdPresented on its way still arrives.
  ads_.erase(handle);
}

std::vector<SimulatedAdNetworkSdk::VisibleBanner> SimulatedAdNetworkSdk::VisibleBanners() const {
  std::vector<VisibleBanner> out;
  VisibleBanners(out);
  return out;
}

// Banners come out in handle order, which is the order they were created in. One that was shown
// but has not loaded yet is left out.
void SimulatedAdNetworkSdk::VisibleBanners(std::vector<VisibleBanner>& out) const {
  out.clear();
  std::lock_guard lock(mutex_);
  for (const auto& [handle, ad] : ads_)
    if (ad.format == AdFormat::Banner && ad.visible && ad.state.phase() == AdUnitState::Phase::Ready)
      out.push_back({handle, ad.size, ad.anchor});
}

}  // namespace bv
