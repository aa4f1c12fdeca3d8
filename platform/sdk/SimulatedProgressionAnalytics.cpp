/*
 * Simulates a progression-analytics SDK that writes events to the analytics log and serves remote
 * configuration from its settings. Initialise schedules one task on the SDK worker that marks the
 * configuration ready and then calls the listener. Until then lookups return the caller's
 * fallback. The mutex guards the two flags and the listener, which the worker and calling threads
 * share; settings are const.
 */
#include "platform/sdk/SimulatedProgressionAnalytics.h"

#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/ConfigReader.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkWorker.h"

namespace bv {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "unknown";
}

SimulatedProgressionAnalytics::SimulatedProgressionAnalytics(ProgressionAnalyticsSettings settings, SdkWorker& worker,
                                                             const SdkClock& clock, AnalyticsLog& events, Log& log)
    : settings_(std::move(settings)), worker_(worker), clock_(clock), events_(events), log_(log) {}

void SimulatedProgressionAnalytics::Initialise() {
  {
    // The flag is tested and set under one lock, so a second call, even a concurrent one,
    // schedules nothing.
    std::lock_guard lock(mutex_);
    if (initialised_) return;
    initialised_ = true;
  }
  log_.Info("progression analytics SDK (simulated): initialising with game key " + MaskedId(settings_.gameKey));
  // One deadline covers both delays: at time 10, with 2 s to initialise and 3 s for the
  // configuration, the task is due at 15. The task holds a bare this, so the worker must stop
  // before this object goes.
  worker_.Schedule(clock_.Now() + settings_.initialiseSeconds + settings_.remoteConfigSeconds, [this] {
    {
      std::lock_guard lock(mutex_);
      remoteReady_ = true;
    }
    Notify();
  });
}

void SimulatedProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& level1,
                                                        const std::string& level2, const std::string& level3) {
  nlohmann::json fields = {{"status", ProgressionStatusName(status)}, {"level1", level1}};
  // Empty deeper levels are left out of the event rather than written as empty strings; level1 is
  // written even when empty.
  if (!level2.empty()) fields["level2"] = level2;
  if (!level3.empty()) fields["level3"] = level3;
  events_.Append("progression", std::string("progression_") + ProgressionStatusName(status), fields);
}

bool SimulatedProgressionAnalytics::IsRemoteConfigReady() const {
  std::lock_guard lock(mutex_);
  return remoteReady_;
}

std::string SimulatedProgressionAnalytics::RemoteConfigValue(const std::string& key,
                                                             const std::string& fallback) const {
  std::lock_guard lock(mutex_);
  if (!remoteReady_) return fallback;
  auto it = settings_.remoteConfig.find(key);
  return it == settings_.remoteConfig.end() ? fallback : it->second;
}

void SimulatedProgressionAnalytics::SetRemoteConfigListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void SimulatedProgressionAnalytics::RequestRemoteConfigUpdate() {
  {
    std::lock_guard lock(mutex_);
    // A request before readiness is dropped, since the task from Initialise will notify anyway.
    if (!remoteReady_) return;
  }
  worker_.Schedule(clock_.Now(), [this] { Notify(); });
}

void SimulatedProgressionAnalytics::Notify() {
  // The listener is copied under the lock and called after its release: the mutex is not
  // recursive, so a listener that reads a value or replaces itself would otherwise deadlock.
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener();
}

}  // namespace bv
