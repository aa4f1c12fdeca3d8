#pragma once
// The ping check: whether an address answers within timeOut, and faster than pingValue
// milliseconds. The default address is the device's "probe" setting (content/config/device.json,
// loopback as shipped), measured by the world's ConnectivityProbe. Nothing in the game calls it.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Routine.h"

namespace bv {

class InternetConnectivity : public Component {
  BV_COMPONENT(InternetConnectivity)

 public:
  // (connected, the finished ping in milliseconds)
  using Action = std::function<void(bool, double)>;

  inline static Ref<InternetConnectivity> _instance;

  float timeOut = 1;
  float tempTime = 0;
  bool busy = false;
  float pingValue = 300;

  void Awake() override;
  // Ignored while a probe runs.
  void CheckInternetConnection(Action action);
  // "host" or "host:port" (the port of the probe setting when none is given).
  void CheckPing(const std::string& ip, Action action);

 private:
  Routine Probe(std::string host, int port, Action action);
};

}  // namespace bv
