#pragma once
// Measures whether an address answers and how fast: the probe behind the game's ping check. The
// target address is a setting (content/config/device.json "probe"), never a built-in public
// address. Started and polled on the main thread; the back end does its waiting on its own
// thread and publishes only atomics, so polling once a frame is race-free and never blocks.
#include <string>

namespace bv {

class ConnectivityProbe {
 public:
  virtual ~ConnectivityProbe() = default;
  // Starts a probe of host:port, giving up after timeoutSeconds. A probe still running is
  // replaced: its answer is never reported (the socket back end first lets it time out).
  virtual void Start(const std::string& host, int port, double timeoutSeconds) = 0;
  virtual bool finished() const = 0;
  // Meaningful once finished: whether the address answered, and in how many milliseconds (the
  // time waited when it did not).
  virtual bool reached() const = 0;
  virtual double milliseconds() const = 0;
};

// For tests and for builds without sockets: answers what it is told, at once.
class FakeConnectivityProbe final : public ConnectivityProbe {
 public:
  void Start(const std::string& host, int port, double) override {
    lastHost = host;
    lastPort = port;
    ++starts;
  }
  bool finished() const override { return answerFinished; }
  bool reached() const override { return answerReached; }
  double milliseconds() const override { return answerMilliseconds; }

  bool answerFinished = true;
  bool answerReached = true;
  double answerMilliseconds = 20;
  std::string lastHost;
  int lastPort = 0;
  int starts = 0;
};

}  // namespace bv
