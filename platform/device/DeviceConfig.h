#pragma once
// The device settings of a desktop build, from content/config/device.json; every field has its
// default here and a bad value keeps it with one log line.
#include <string>

#include "platform/device/Reachability.h"

namespace bv {

class Log;

struct DeviceConfig {
  // What the reachability service reports ("none", "carrier", "local"); --network overrides it.
  NetworkReachability network = NetworkReachability::LocalNetwork;
  // The connectivity probe's target. Loopback by default: a shipped build never probes a public
  // address on its own.
  std::string probeHost = "127.0.0.1";
  int probePort = 80;
  double probeTimeoutSeconds = 1;
  // 0: ask the device; otherwise report this total system memory.
  int memoryMegabytes = 0;

  static DeviceConfig Read(const std::string& contentRoot, Log& log);
};

}  // namespace bv
