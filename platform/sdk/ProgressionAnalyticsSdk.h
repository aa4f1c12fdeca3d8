#pragma once
// The progression-analytics SDK: level start, complete and fail events with up to three level
// names, and remote configuration values. Calls on the main thread; the remote-configuration
// notification arrives on the SDK's thread (hand it over through the MainThreadQueue).
#include <functional>
#include <string>

namespace bv {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

class ProgressionAnalyticsSdk {
 public:
  virtual ~ProgressionAnalyticsSdk() = default;
  // Harmless when repeated: the game initialises at start-up and again at every level start.
  virtual void Initialise() = 0;
  virtual void AddProgressionEvent(ProgressionStatus status, const std::string& level1, const std::string& level2 = {},
                                   const std::string& level3 = {}) = 0;
  virtual bool IsRemoteConfigReady() const = 0;
  virtual std::string RemoteConfigValue(const std::string& key, const std::string& fallback) const = 0;
  // Called on the SDK's thread each time the remote configuration is updated.
  virtual void SetRemoteConfigListener(std::function<void()> listener) = 0;
  // Asks the SDK to raise its remote-configuration-updated notification (when it is ready).
  virtual void RequestRemoteConfigUpdate() = 0;
};

}  // namespace bv
