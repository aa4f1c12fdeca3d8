#pragma once
// The direct ad network of a development build, configured by the "network" part of
// content/config/ads.json: seeded outcomes, delays on the SdkClock, events on the SdkWorker's
// thread, and RunOnNextUpdate through the MainThreadQueue. A shown full-screen ad stays up until
// CloseShowing or its showSeconds (see SimulatedMediationSdk).
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/Random.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/AdUnitState.h"
#include "platform/sdk/SdkConfig.h"

namespace bv {

class Log;
class MainThreadQueue;
class SdkClock;
class SdkWorker;

class SimulatedAdNetworkSdk final : public AdNetworkSdk {
 public:
  struct VisibleBanner {
    AdHandle handle = kNoAd;
    BannerSize size;
    BannerAnchor anchor = BannerAnchor::Bottom;
  };

  // None owned; all must outlive the SDK, and the worker must stop before the SDK goes.
  SimulatedAdNetworkSdk(AdNetworkSettings settings, SdkWorker& worker, MainThreadQueue& mainThread,
                        const SdkClock& clock, Log& log, uint64_t seed);

  void SetListener(AdNetworkListener* listener) override;
  void Initialise(std::function<void()> onComplete) override;
  void RunOnNextUpdate(std::function<void()> action) override;
  int StandardBannerWidth() const override { return BannerSize::Standard().width; }
  AdHandle CreateBanner(const std::string& unitId, BannerSize size, BannerAnchor anchor) override;
  void SetBannerAnchor(AdHandle banner, BannerAnchor anchor) override;
  void HideBanner(AdHandle banner) override;
  AdHandle CreateAd(AdFormat format, const std::string& unitId) override;
  void Load(AdHandle ad) override;
  bool IsLoaded(AdHandle ad) const override;
  void Show(AdHandle ad) override;
  void Destroy(AdHandle ad) override;

  // Main thread. Closes the full-screen ad on screen now; a rewarded one pays out when watched.
  void CloseShowing(bool watched);
  // On: a shown ad waits for CloseShowing instead of closing itself after its showSeconds.
  void SetClosedByPlayer(bool byPlayer);
  bool showing() const;
  // Counts the calls and scheduled steps that may change what the SDK shows or holds, so a caller
  // that asks every frame may keep its last answer while the count stands still. Any thread.
  uint64_t changes() const { return changes_.load(std::memory_order_acquire); }
  // False when nothing full-screen is on screen.
  bool ShowingAd(ShownAd& out) const;
  // The banners on screen, for the overlay that marks them.
  std::vector<VisibleBanner> VisibleBanners() const;
  // The same into out (cleared first): no allocation once out has grown, for a per-frame caller.
  void VisibleBanners(std::vector<VisibleBanner>& out) const;

 private:
  struct Ad {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    AdUnitState state;
    BannerSize size;
    BannerAnchor anchor = BannerAnchor::Bottom;
    bool visible = false;
  };
  const AdUnitBehaviour& BehaviourOf(AdFormat format) const;
  template <typename Event>
  void Raise(double dueSeconds, Event event);
  void FinishShow(AdHandle handle, uint32_t generation, bool watched);

  const AdNetworkSettings settings_;
  SdkWorker& worker_;
  MainThreadQueue& mainThread_;
  const SdkClock& clock_;
  Log& log_;
  mutable std::mutex mutex_;
  std::atomic<uint64_t> changes_{0};
  void Changed() { changes_.fetch_add(1, std::memory_order_release); }  // with mutex_ held
  Random random_;
  bool closedByPlayer_ = false;
  AdNetworkListener* listener_ = nullptr;
  bool initialising_ = false;
  AdHandle nextHandle_ = 1;
  std::map<AdHandle, Ad> ads_;
  AdHandle showing_ = kNoAd;
  uint32_t showingGeneration_ = 0;
  ShownAd shown_;
};

}  // namespace bv
