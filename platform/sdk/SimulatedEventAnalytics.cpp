/*
 * Simulates an event-analytics SDK by writing what it is told to the AnalyticsLog, at once and on
 * the calling thread. Only the dependency check goes through the SdkWorker, which delivers the
 * configured status after a delay.
 */
#include "platform/sdk/SimulatedEventAnalytics.h"

#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkWorker.h"

namespace bv {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached when the value matches no enumerator, which the cast from the settings in
  // CheckAndFixDependencies can produce. The switch has no default, so a compiler can warn when a
  // new status lacks a name.
  return "UnavailableOther";
}

SimulatedEventAnalytics::SimulatedEventAnalytics(EventAnalyticsSettings settings, SdkWorker& worker,
                                                 const SdkClock& clock, AnalyticsLog& events)
    : settings_(settings), worker_(worker), clock_(clock), events_(events) {}

void SimulatedEventAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
  const auto status = static_cast<DependencyStatus>(settings_.dependencyStatus);
  // The work holds copies of the status and the callback and not this object, so it does not touch
  // the object when it runs.
  worker_.Schedule(clock_.Now() + settings_.dependencySeconds, [status, done = std::move(onDone)] {
    if (done) done(status);
  });
}

void SimulatedEventAnalytics::SetCollectionEnabled(bool enabled) {
  events_.Append("events", "collection", {{"enabled", enabled}});
}

void SimulatedEventAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  events_.Append("events", "user_property", {{"name", name}, {"value", value}});
}

void SimulatedEventAnalytics::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
  // An array, not an object: the order of the parameters is part of the event.
  nlohmann::json fields = nlohmann::json::array();
  for (const auto& p : parameters) {
    // A value that is not text is taken to be a double. If the variant held another type, std::get
    // would throw std::bad_variant_access.
    if (const auto* text = std::get_if<std::string>(&p.value))
      fields.push_back({{"name", p.name}, {"value", *text}});
    else
      fields.push_back({{"name", p.name}, {"value", std::get<double>(p.value)}});
  }
  // A level of 3 followed by a mode of "easy" is logged as two name and value objects in that
  // order. An event without parameters gets an empty array.
  events_.Append("events", name, {{"parameters", fields}});
}

}  // namespace bv
