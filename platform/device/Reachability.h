#pragma once
// How the device reaches the network: not at all, over carrier data, or over a local network
// (wifi, ethernet). A world service; the game asks it before it shows an interstitial.
#include <string>

namespace bv {

enum class NetworkReachability { NotReachable, CarrierData, LocalNetwork };

// "none", "carrier", "local" (the names of the setting and of --network).
const char* NetworkReachabilityName(NetworkReachability reachability);
bool ParseNetworkReachability(const std::string& name, NetworkReachability& out);

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual NetworkReachability reachability() const = 0;
  bool connected() const { return reachability() != NetworkReachability::NotReachable; }
};

// A desktop build has no radio to ask: the reachability is a setting (content/config/device.json,
// or --network for a test run), changeable while running.
class ConfiguredReachability final : public Reachability {
 public:
  explicit ConfiguredReachability(NetworkReachability value = NetworkReachability::LocalNetwork) : value_(value) {}
  NetworkReachability reachability() const override { return value_; }
  void set(NetworkReachability value) { value_ = value; }

 private:
  NetworkReachability value_;
};

}  // namespace bv
