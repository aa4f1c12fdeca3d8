/*
 * Measures a connection by polling a probe from a routine. Both entry points resolve a host and
 * port and hand them to Probe, which waits for an answer or for timeOut. It resets busy and
 * tempTime before it calls the action, so the action may itself start a new check.
 */
#include "game/ads/InternetConnectivity.h"

#include <cstdlib>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ConnectivityProbe.h"
#include "platform/device/DeviceConfig.h"

namespace bv {

BV_DEFINE_COMPONENT(InternetConnectivity)

void InternetConnectivity::Describe(TypeBuilder<InternetConnectivity>& t) {
  t.Field("timeOut", &InternetConnectivity::timeOut);
  t.Field("pingValue", &InternetConnectivity::pingValue);
}

void InternetConnectivity::Awake() {
  if (!_instance) _instance = this;
}

void InternetConnectivity::CheckInternetConnection(Action action) {
  if (busy) return;
  busy = true;
  const DeviceConfig* device = world().Service<DeviceConfig>();
  const DeviceConfig defaults;
  const DeviceConfig& config = device ? *device : defaults;
  StartRoutine(Probe(config.probeHost, config.probePort, std::move(action)));
}

void InternetConnectivity::CheckPing(const std::string& ip, Action action) {
  const DeviceConfig* device = world().Service<DeviceConfig>();
  int port = device ? device->probePort : DeviceConfig{}.probePort;
  std::string host = ip;
  if (const size_t colon = ip.rfind(':'); colon != std::string::npos) {
    host = ip.substr(0, colon);
    port = std::atoi(ip.c_str() + colon + 1);
  }
  StartRoutine(Probe(std::move(host), port, std::move(action)));
}

// Host and action are taken by value, so the routine owns them across its waits, after the
// caller's locals have gone.
Routine InternetConnectivity::Probe(std::string host, int port, Action action) {
  ConnectivityProbe* probe = world().Service<ConnectivityProbe>();
  if (probe) probe->Start(host, port, timeOut);
  // The counter grows by one frame step per 0.05 s wait, so with short frames the real wait is
  // longer than timeOut; a missing probe simply times out.
  while (!(probe && probe->finished()) && tempTime < timeOut) {
    // With frames of 0.02 s, a timeOut of 1 takes about 50 waits of 0.05 s, some 2.5 seconds of
    // real time.
    tempTime += world().time().deltaTime();
    co_await WaitSeconds(0.05f);
  }
  busy = false;
  const double ping = probe && probe->finished() ? probe->milliseconds() : tempTime * 1000.0;
  log().Info("Ping is : " + std::to_string(static_cast<int>(ping)));
  const bool timedOut = tempTime >= timeOut;
  tempTime = 0;
  if (!action) co_return;
  // A timeout overrides an answer that came in the same step. The comparison below is strict: with
  // pingValue 300, 299 ms passes and 300 does not.
  if (timedOut)
    action(false, ping);
  else
    action(pingValue > ping && (!probe || probe->reached()), ping);
}

}  // namespace bv
