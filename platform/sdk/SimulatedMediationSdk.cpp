/*
 * Simulates a mediation SDK whose ads are known by format and unit id, with the entry for a unit
 * made on first use. Loads are dropped until the delayed step of Initialise has run. Load draws
 * its outcome at once and applies it later on the SdkWorker, while Show takes the single
 * full-screen slot until FinishShow frees it. MRECs share the units and the loading but not that
 * slot. Listener calls are made with mutex_ released, so a listener may call straight back.
 */
#include "platform/sdk/SimulatedMediationSdk.h"

#include "platform/core/Log.h"
#include "platform/sdk/ConfigReader.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkWorker.h"

namespace bv {

SimulatedMediationSdk::SimulatedMediationSdk(MediationSettings settings, SdkWorker& worker, const SdkClock& clock,
                                             Log& log, uint64_t seed)
    : settings_(std::move(settings)), worker_(worker), clock_(clock), log_(log), random_(seed ^ 0x6d656469ull) {}

template <typename Event>
void SimulatedMediationSdk::Raise(double dueSeconds, Event event) {
  // Work holds the event but not the listener, so setting the listener to null silences events
  // that are already queued.
  worker_.Schedule(dueSeconds, [this, event = std::move(event)]() mutable {
    MediationListener* listener;
    {
      std::lock_guard lock(mutex_);
      listener = listener_;
    }
    if (listener) event(*listener);
  });
}

void SimulatedMediationSdk::SetListener(MediationListener* listener) {
  std::lock_guard lock(mutex_);
  Changed();
  listener_ = listener;
}

void SimulatedMediationSdk::SetSdkKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  Changed();
  key_ = key;
}

void SimulatedMediationSdk::Initialise() {
  std::string key;
  {
    std::lock_guard lock(mutex_);
    Changed();
    // Repeated calls are ignored both during the delay and after it, so OnInitialised is raised at
    // most once.
    if (initialising_ || initialised_) return;
    initialising_ = true;
    key = key_;
  }
  log_.Info("mediation SDK (simulated): initialising with key " + MaskedId(key));
  worker_.Schedule(clock_.Now() + settings_.initialiseSeconds, [this] {
    MediationListener* listener;
    {
      std::lock_guard lock(mutex_);
      Changed();
      // Set before the listener is told, so a Load made from inside OnInitialised is accepted. It
      // is set even when there is no listener.
      initialised_ = true;
      listener = listener_;
    }
    if (listener) listener->OnInitialised();
  });
}

bool SimulatedMediationSdk::IsInitialised() const {
  std::lock_guard lock(mutex_);
  return initialised_;
}

const AdUnitBehaviour& SimulatedMediationSdk::BehaviourOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Rewarded:
      return settings_.rewarded;
    case AdFormat::Mrec:
      return settings_.mrec;
    // Formats without settings of their own, such as AppOpen, behave like interstitials.
    default:
      return settings_.interstitial;
  }
}

// Call with mutex_ held. A new unit must be given its behaviour here before its state is used. The
// reference stays valid while other units are added, because std::map does not move its entries.
SimulatedMediationSdk::Unit& SimulatedMediationSdk::UnitLocked(AdFormat format, const std::string& unitId) {
  auto [it, added] = units_.try_emplace({format, unitId});
  if (added) it->second.state = AdUnitState(&BehaviourOf(format));
  return it->second;
}

// Looks up without adding, so the const queries do not fill units_ with ids that were merely asked
// about.
const SimulatedMediationSdk::Unit* SimulatedMediationSdk::FindLocked(AdFormat format, const std::string& unitId) const {
  auto it = units_.find({format, unitId});
  return it == units_.end() ? nullptr : &it->second;
}

void SimulatedMediationSdk::Load(AdFormat format, const std::string& unitId) {
  std::lock_guard lock(mutex_);
  Changed();
  // Before initialisation the real SDK drops loads; so does this one.
  if (!initialised_) return;
  Unit& unit = UnitLocked(format, unitId);
  bool fills = false;
  // The fill is drawn here and carried into the delayed step, which keeps the random draws in call
  // order. A declined load raises no event.
  if (!unit.state.BeginLoad(random_, fills)) return;
  const uint32_t generation = unit.state.generation();
  worker_.Schedule(clock_.Now() + unit.state.behaviour().loadSeconds, [this, format, unitId, generation, fills] {
    MediationListener* listener;
    {
      std::lock_guard inner(mutex_);
      Changed();
      Unit& u = UnitLocked(format, unitId);
      // The unit has moved on since this load began, for example to another load, so the late
      // result must not overwrite it.
      if (u.state.generation() != generation) return;
      u.state.FinishLoad(fills);
      listener = listener_;
    }
    if (!listener) return;
    if (fills)
      listener->OnAdLoaded(format, unitId);
    else
      listener->OnAdLoadFailed(format, unitId, AdError{AdError::kNoFill, "No Fill"});
  });
}

bool SimulatedMediationSdk::Ready(AdFormat format, const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  const Unit* unit = FindLocked(format, unitId);
  return unit && unit->state.phase() == AdUnitState::Phase::Ready;
}

AdImpression SimulatedMediationSdk::NextImpressionLocked(AdFormat format, const std::string& unitId) {
  AdImpression impression;
  impression.adUnitId = unitId;
  impression.format = format;
  if (!settings_.networks.empty()) {
    // The networks take turns: with three of them the indices run 0, 1, 2, 0. Full-screen ads and
    // MRECs advance the same counter. With an empty list the impression keeps its default name and
    // revenue, and the check above also prevents a remainder by zero.
    const NetworkRevenue& n = settings_.networks[nextNetwork_++ % settings_.networks.size()];
    impression.networkName = n.name;
    impression.revenue = n.revenue;
  }
  return impression;
}

void SimulatedMediationSdk::Show(AdFormat format, const std::string& unitId) {
  const double now = clock_.Now();
  std::lock_guard lock(mutex_);
  Changed();
  Unit& unit = UnitLocked(format, unitId);
  bool displayFails = false;
  // While an ad is up, BeginShow is skipped, so the refused unit keeps its state and no random
  // draw is used.
  if (hasShowing_ || !unit.state.BeginShow(random_, displayFails)) {
    Raise(now, [format, unitId](MediationListener& l) {
      l.OnAdDisplayFailed(format, unitId, AdError{AdError::kNotReady, "Ad not ready"});
    });
    return;
  }
  // Handled before the slot is taken and the impression made, so a failed display neither blocks
  // the next show nor uses up a network's turn.
  if (displayFails) {
    Raise(now, [format, unitId](MediationListener& l) {
      l.OnAdDisplayFailed(format, unitId, AdError{AdError::kInternalError, "Simulated display failure"});
    });
    return;
  }
  hasShowing_ = true;
  const AdImpression impression = NextImpressionLocked(format, unitId);
  showing_ = {format, unitId, unit.state.generation(),
              ShownAd{format, impression.networkName, now, now + unit.state.behaviour().showSeconds}};
  // The impression is captured by value, so the revenue event reports this show whatever happens
  // to showing_ before the worker gets to it.
  Raise(now, [format, unitId, impression](MediationListener& l) {
    l.OnAdDisplayed(format, unitId);
    l.OnRevenuePaid(impression);
  });
  // Without the timer, CloseShowing is what ends the ad. Changing the setting during a show does
  // not affect a timer already queued.
  if (closedByPlayer_) return;
  const uint32_t generation = unit.state.generation();
  const bool watched = unit.state.behaviour().watchedToEnd;
  worker_.Schedule(now + unit.state.behaviour().showSeconds,
                   [this, format, unitId, generation, watched] { FinishShow(format, unitId, generation, watched); });
}

void SimulatedMediationSdk::FinishShow(AdFormat format, std::string unitId, uint32_t generation, bool rewarded) {
  MediationListener* listener;
  {
    std::lock_guard lock(mutex_);
    Changed();
    Unit& unit = UnitLocked(format, unitId);
    // Both the timer and CloseShowing can lead here for one show. The first frees the slot. The
    // second finds it empty, held by another unit, or the generation changed, and leaves without
    // events.
    if (!hasShowing_ || unit.state.generation() != generation || showing_.unitId != unitId || showing_.format != format)
      return;
    hasShowing_ = false;
    unit.state.Reset();
    listener = listener_;
  }
  if (!listener) return;
  // The flag says only that the ad was watched, and an interstitial can be watched too, so the
  // format is checked before paying out.
  if (rewarded && format == AdFormat::Rewarded) listener->OnRewardReceived(unitId);
  listener->OnAdHidden(format, unitId);
}

void SimulatedMediationSdk::CloseShowing(bool watched) {
  const double now = clock_.Now();
  std::lock_guard lock(mutex_);
  Changed();
  if (!hasShowing_) return;
  // Copied under the lock, because the work runs later and showing_ may describe another ad by
  // then. The slot stays taken until that work runs.
  const Showing s = showing_;
  worker_.Schedule(now, [this, s, watched] { FinishShow(s.format, s.unitId, s.generation, watched); });
}

void SimulatedMediationSdk::SetClosedByPlayer(bool byPlayer) {
  std::lock_guard lock(mutex_);
  Changed();
  closedByPlayer_ = byPlayer;
}

bool SimulatedMediationSdk::showing() const {
  std::lock_guard lock(mutex_);
  return hasShowing_;
}

bool SimulatedMediationSdk::ShowingAd(ShownAd& out) const {
  std::lock_guard lock(mutex_);
  if (hasShowing_) out = showing_.shown;
  return hasShowing_;
}

void SimulatedMediationSdk::CreateMrec(const std::string& unitId, ScreenPosition position) {
  {
    std::lock_guard lock(mutex_);
    Changed();
    // A call made before initialisation is dropped whole: no unit is added, and the caller has to
    // create the MREC again.
    if (!initialised_) return;
    Unit& unit = UnitLocked(AdFormat::Mrec, unitId);
    // Creating an MREC that already exists starts it over, hidden and at the new position, with a
    // fresh load.
    unit.state.Reset();
    unit.position = position;
    unit.visible = false;
  }
  // Load locks mutex_ itself and std::mutex is not recursive, so the block above must end first or
  // this call would deadlock.
  Load(AdFormat::Mrec, unitId);
}

void SimulatedMediationSdk::ShowMrec(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  Changed();
  Unit& unit = UnitLocked(AdFormat::Mrec, unitId);
  // A call that comes before the load is done is not remembered, unlike Show for a banner in
  // SimulatedAdNetworkSdk. A call for a visible MREC stops here so that it does not pay twice.
  if (unit.visible || unit.state.phase() != AdUnitState::Phase::Ready) return;
  unit.visible = true;
  // An impression is paid each time a hidden MREC appears: show, show, hide, show pays two.
  const AdImpression impression = NextImpressionLocked(AdFormat::Mrec, unitId);
  Raise(clock_.Now(), [impression](MediationListener& l) { l.OnRevenuePaid(impression); });
}

void SimulatedMediationSdk::HideMrec(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  Changed();
  UnitLocked(AdFormat::Mrec, unitId).visible = false;
}

bool SimulatedMediationSdk::MrecVisible(const std::string& unitId, ScreenPosition* position) const {
  std::lock_guard lock(mutex_);
  const Unit* unit = FindLocked(AdFormat::Mrec, unitId);
  // On false, position is left untouched.
  if (!unit || !unit->visible) return false;
  if (position) *position = unit->position;
  return true;
}

// The phase needs no check here, as it does for banners in SimulatedAdNetworkSdk: ShowMrec sets
// visible only on a Ready unit, and CreateMrec clears it before loading again.
void SimulatedMediationSdk::VisibleMrecs(std::vector<ScreenPosition>& out) const {
  out.clear();
  std::lock_guard lock(mutex_);
  for (const auto& [key, unit] : units_)
    if (key.first == AdFormat::Mrec && unit.visible) out.push_back(unit.position);
}

void SimulatedMediationSdk::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  Changed();
  // Only stored for muted() to report; it does not change how ads load, show or pay here.
  muted_ = muted;
}

bool SimulatedMediationSdk::muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

}  // namespace bv
