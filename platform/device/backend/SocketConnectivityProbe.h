#pragma once
// A connectivity probe by TCP connection: an ICMP echo needs privileges a game does not have, so
// the time to open a connection to host:port stands in for the ping time. The connection is made
// on a thread of its own; the answer is published through atomics. Only numeric IPv4 addresses
// are probed (no name lookup, which could block and could reach a resolver).
#include <atomic>
#include <memory>
#include <thread>

#include "platform/device/ConnectivityProbe.h"

namespace bv {

class SocketConnectivityProbe final : public ConnectivityProbe {
 public:
  SocketConnectivityProbe() = default;
  ~SocketConnectivityProbe() override;
  SocketConnectivityProbe(const SocketConnectivityProbe&) = delete;
  SocketConnectivityProbe& operator=(const SocketConnectivityProbe&) = delete;

  void Start(const std::string& host, int port, double timeoutSeconds) override;
  bool finished() const override;
  bool reached() const override;
  double milliseconds() const override;

 private:
  // One per probe, shared with its thread, so an abandoned probe's late answer lands in its own
  // record and never in the current one.
  struct Answer {
    std::atomic<bool> finished{false};
    std::atomic<bool> reached{false};
    std::atomic<double> milliseconds{0};
  };
  std::shared_ptr<Answer> answer_;
  std::thread thread_;
};

}  // namespace bv
