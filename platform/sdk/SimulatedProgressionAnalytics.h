#pragma once
// The progression-analytics SDK of a development build: events go to the AnalyticsLog; remote
// configuration (the "progression.remoteConfig" values of content/config/analytics.json) becomes
// ready remoteConfigSeconds after the first initialisation, announced on the SdkWorker's thread.
#include <functional>
#include <mutex>

#include "platform/sdk/ProgressionAnalyticsSdk.h"
#include "platform/sdk/SdkConfig.h"

namespace bv {

class AnalyticsLog;
class Log;
class SdkClock;
class SdkWorker;

class SimulatedProgressionAnalytics final : public ProgressionAnalyticsSdk {
 public:
  SimulatedProgressionAnalytics(ProgressionAnalyticsSettings settings, SdkWorker& worker, const SdkClock& clock,
                                AnalyticsLog& events, Log& log);
  void Initialise() override;
  void AddProgressionEvent(ProgressionStatus status, const std::string& level1, const std::string& level2 = {},
                           const std::string& level3 = {}) override;
  bool IsRemoteConfigReady() const override;
  std::string RemoteConfigValue(const std::string& key, const std::string& fallback) const override;
  void SetRemoteConfigListener(std::function<void()> listener) override;
  void RequestRemoteConfigUpdate() override;

 private:
  void Notify();

  const ProgressionAnalyticsSettings settings_;
  SdkWorker& worker_;
  const SdkClock& clock_;
  AnalyticsLog& events_;
  Log& log_;
  mutable std::mutex mutex_;
  bool initialised_ = false;
  bool remoteReady_ = false;
  std::function<void()> listener_;
};

}  // namespace bv
