#pragma once
// The event-analytics SDK: an asynchronous dependency check, data collection, user properties and
// events with named text or number parameters. Calls on the main thread; the dependency check's
// completion arrives on the SDK's thread.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace bv {

// The SDK's statuses; 0 is available, 7 unavailable for another reason.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7
};
const char* DependencyStatusName(DependencyStatus status);  // "Available", "UnavailableOther", ...

struct EventParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class EventAnalyticsSdk {
 public:
  static constexpr const char* kSignUpMethodProperty = "sign_up_method";

  virtual ~EventAnalyticsSdk() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
};

}  // namespace bv
