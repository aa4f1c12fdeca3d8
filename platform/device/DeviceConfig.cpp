/*
 * Starts from a default-constructed DeviceConfig and overwrites it setting by setting, going
 * through a local string or double where the field has another type.
 */
#include "platform/device/DeviceConfig.h"

#include "platform/sdk/ConfigReader.h"

namespace bv {

DeviceConfig DeviceConfig::Read(const std::string& contentRoot, Log& log) {
  DeviceConfig config;
  ConfigReader in = ConfigReader::InContent(contentRoot, "config/device.json", log);
  std::string network = NetworkReachabilityName(config.network);
  in.Choice("network", network, {"none", "carrier", "local"});
  ParseNetworkReachability(network, config.network);
  in.Text("probe.host", config.probeHost);
  // Number works on doubles, so the int port makes a round trip; the cast drops a fraction,
  // turning 8080.7 into 8080.
  double port = config.probePort;
  in.Number("probe.port", port, 1, 65535);
  config.probePort = static_cast<int>(port);
  in.Number("probe.timeoutSeconds", config.probeTimeoutSeconds, 0.01, 60);
  double memory = config.memoryMegabytes;
  in.Number("memoryMegabytes", memory, 0, 1 << 24);
  config.memoryMegabytes = static_cast<int>(memory);
  return config;
}

}  // namespace bv
