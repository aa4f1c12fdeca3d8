#pragma once
// The event-analytics SDK of a development build: the dependency check answers the configured
// status after dependencySeconds on the SdkWorker's thread; events, user properties and the
// collection switch go to the AnalyticsLog.
#include <mutex>

#include "platform/sdk/EventAnalyticsSdk.h"
#include "platform/sdk/SdkConfig.h"

namespace bv {

class AnalyticsLog;
class SdkClock;
class SdkWorker;

class SimulatedEventAnalytics final : public EventAnalyticsSdk {
 public:
  SimulatedEventAnalytics(EventAnalyticsSettings settings, SdkWorker& worker, const SdkClock& clock,
                          AnalyticsLog& events);
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;

 private:
  const EventAnalyticsSettings settings_;
  SdkWorker& worker_;
  const SdkClock& clock_;
  AnalyticsLog& events_;
};

}  // namespace bv
