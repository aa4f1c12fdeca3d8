#pragma once
// The mediation SDK of a development build: ads that load, fail, show and pay as
// content/config/ads.json says, raised on the SdkWorker's thread like the real SDK's events.
// Every outcome is drawn from its own generator, seeded from the run's seed, at the moment the
// main thread asks; every delay is measured on the SdkClock. So a headless run replays exactly.
//
// A full-screen ad stays "showing" until CloseShowing (the test card's close button) or, when
// nobody closes it, until its configured showSeconds have passed.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/sdk/AdUnitState.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/SdkConfig.h"

namespace bv {

class Log;
class SdkClock;
class SdkWorker;

class SimulatedMediationSdk final : public MediationSdk {
 public:
  // None owned; all must outlive the SDK, and the worker must stop before the SDK goes.
  SimulatedMediationSdk(MediationSettings settings, SdkWorker& worker, const SdkClock& clock, Log& log, uint64_t seed);

  void SetListener(MediationListener* listener) override;
  void SetSdkKey(const std::string& key) override;
  void Initialise() override;
  bool IsInitialised() const override;
  void LoadInterstitial(const std::string& unitId) override { Load(AdFormat::Interstitial, unitId); }
  bool IsInterstitialReady(const std::string& unitId) const override { return Ready(AdFormat::Interstitial, unitId); }
  void ShowInterstitial(const std::string& unitId) override { Show(AdFormat::Interstitial, unitId); }
  void LoadRewarded(const std::string& unitId) override { Load(AdFormat::Rewarded, unitId); }
  bool IsRewardedReady(const std::string& unitId) const override { return Ready(AdFormat::Rewarded, unitId); }
  void ShowRewarded(const std::string& unitId) override { Show(AdFormat::Rewarded, unitId); }
  void CreateMrec(const std::string& unitId, ScreenPosition position) override;
  void ShowMrec(const std::string& unitId) override;
  void HideMrec(const std::string& unitId) override;
  void SetMuted(bool muted) override;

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
  bool muted() const;
  // Whether the MREC is on screen, and where.
  bool MrecVisible(const std::string& unitId, ScreenPosition* position = nullptr) const;
  // The positions of every MREC on screen into out (cleared first; no allocation once grown).
  void VisibleMrecs(std::vector<ScreenPosition>& out) const;

 private:
  struct Unit {
    AdUnitState state;
    ScreenPosition position = ScreenPosition::BottomLeft;
    bool visible = false;
  };
  struct Showing {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    uint32_t generation = 0;
    ShownAd shown;
  };

  Unit& UnitLocked(AdFormat format, const std::string& unitId);
  const Unit* FindLocked(AdFormat format, const std::string& unitId) const;
  const AdUnitBehaviour& BehaviourOf(AdFormat format) const;
  void Load(AdFormat format, const std::string& unitId);
  bool Ready(AdFormat format, const std::string& unitId) const;
  void Show(AdFormat format, const std::string& unitId);
  AdImpression NextImpressionLocked(AdFormat format, const std::string& unitId);
  // Raised on the worker at dueSeconds; listener read under the lock, called outside it.
  template <typename Event>
  void Raise(double dueSeconds, Event event);
  // Ends the shown ad of this generation: reward first when paid, then hidden.
  void FinishShow(AdFormat format, std::string unitId, uint32_t generation, bool rewarded);

  const MediationSettings settings_;
  SdkWorker& worker_;
  const SdkClock& clock_;
  Log& log_;
  mutable std::mutex mutex_;
  std::atomic<uint64_t> changes_{0};
  void Changed() { changes_.fetch_add(1, std::memory_order_release); }  // with mutex_ held
  Random random_;
  bool closedByPlayer_ = false;
  MediationListener* listener_ = nullptr;
  std::string key_;
  bool initialising_ = false;
  bool initialised_ = false;
  bool muted_ = false;
  size_t nextNetwork_ = 0;
  std::map<std::pair<AdFormat, std::string>, Unit> units_;
  bool hasShowing_ = false;
  Showing showing_;
};

}  // namespace bv
