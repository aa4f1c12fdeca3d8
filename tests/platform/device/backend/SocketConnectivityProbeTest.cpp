/*
 * Checks the connectivity probe against a real listening socket on the loopback address. Start
 * returns before the answer is known, so the tests poll until the probe has finished and then read
 * its result.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/device/backend/SocketConnectivityProbe.h"

namespace bv {
namespace {

// Polls once a millisecond for at most five seconds, so a stuck probe cannot hang the run. It
// returns silently on a timeout.
void WaitFor(const ConnectivityProbe& probe) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!probe.finished() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A listening socket on a free loopback port.
struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which lets the system pick a free one; getsockname
    // reads it back below.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Nothing calls accept: the system completes connections into the backlog by itself.
    listen(fd, 4);
    socklen_t length = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
  }
  ~Listener() { close(fd); }
};

TEST(SocketConnectivityProbe, LoopbackAnswersWhileAnAddressThatIsNotNumericNeverDoes) {
  Listener listener;
  SocketConnectivityProbe probe;
  EXPECT_FALSE(probe.finished());
  probe.Start("127.0.0.1", listener.port, 1.0);
  WaitFor(probe);
  ASSERT_TRUE(probe.finished());
  EXPECT_TRUE(probe.reached());
  EXPECT_GE(probe.milliseconds(), 0);

  // Names are never looked up: no resolver is ever asked.
  probe.Start("localhost", listener.port, 1.0);
  WaitFor(probe);
  ASSERT_TRUE(probe.finished());
  EXPECT_FALSE(probe.reached());
}

TEST(SocketConnectivityProbe, AProbeStartedAgainReportsOnlyTheNewAnswer) {
  Listener listener;
  SocketConnectivityProbe probe;
  probe.Start("not-an-address", listener.port, 1.0);
  // The first start could only end unreached, so a late answer from it would show as false here.
  probe.Start("127.0.0.1", listener.port, 1.0);
  WaitFor(probe);
  EXPECT_TRUE(probe.reached());
}

}  // namespace
}  // namespace bv
