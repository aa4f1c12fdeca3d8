/*
 * Converts between reachability values and their setting names; parsing compares against the
 * naming function's results, so the spellings live in one switch.
 */
#include "platform/device/Reachability.h"

namespace bv {

const char* NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "none";
    case NetworkReachability::CarrierData:
      return "carrier";
    case NetworkReachability::LocalNetwork:
      return "local";
  }
  return "none";
}

// The match is exact, case included: "Carrier" returns false and leaves out as it was.
bool ParseNetworkReachability(const std::string& name, NetworkReachability& out) {
  for (auto r :
       {NetworkReachability::NotReachable, NetworkReachability::CarrierData, NetworkReachability::LocalNetwork})
    if (name == NetworkReachabilityName(r)) {
      out = r;
      return true;
    }
  return false;
}

}  // namespace bv
