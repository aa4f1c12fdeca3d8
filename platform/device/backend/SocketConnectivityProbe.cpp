/*
 * Times one TCP connection attempt on a worker thread and passes the result to the polling thread
 * through a shared Answer. Start joins the previous worker, makes a new Answer and launches the
 * next worker. The worker stores outcome and time first and finished last, and reached() stays
 * false until finished is set.
 */
#include "platform/device/backend/SocketConnectivityProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace bv {
namespace {

// True when host:port accepted (or actively refused: the host answered) within the timeout.
bool Connect(const std::string& host, int port, double timeoutSeconds) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // inet_pton accepts only a dotted IPv4 address here, so a name such as "localhost" counts as not
  // reached without any lookup.
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return false;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool answered = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    answered = true;
  } else if (errno == ECONNREFUSED) {
    answered = true;
  } else if (errno == EINPROGRESS) {
    // A pending connect becomes writable when it fails as well as when it succeeds, so SO_ERROR
    // has to tell which. The timeout is cut to whole milliseconds: 0.5 s polls for 500.
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(timeoutSeconds * 1000)) == 1) {
      int error = 0;
      socklen_t length = sizeof error;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      answered = error == 0 || error == ECONNREFUSED;
    }
  }
  close(fd);
  return answered;
}

}  // namespace

SocketConnectivityProbe::~SocketConnectivityProbe() {
  // Destroying a std::thread that is still joinable terminates the program, so this waits for a
  // running probe to end.
  if (thread_.joinable()) thread_.join();
}

void SocketConnectivityProbe::Start(const std::string& host, int port, double timeoutSeconds) {
  // The previous probe ends within its own timeout; waiting for it keeps one thread at a time.
  if (thread_.joinable()) thread_.join();
  auto answer = std::make_shared<Answer>();
  answer_ = answer;
  thread_ = std::thread([answer, host, port, timeoutSeconds] {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Connect(host, port, timeoutSeconds);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    answer->reached.store(ok);
    answer->milliseconds.store(ms);
    // The release pairs with the acquire in finished(): a reader that sees true also sees both
    // values stored above.
    answer->finished.store(true, std::memory_order_release);
  });
}

bool SocketConnectivityProbe::finished() const { return answer_ && answer_->finished.load(std::memory_order_acquire); }
bool SocketConnectivityProbe::reached() const { return finished() && answer_->reached.load(); }
double SocketConnectivityProbe::milliseconds() const { return answer_ ? answer_->milliseconds.load() : 0; }

}  // namespace bv
