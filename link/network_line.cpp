#include "network_line.h"

#include "deadline.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

namespace ptz {
namespace {

constexpr long long kMsNs = 1'000'000;
constexpr long long kFirstBackoffNs = 250 * kMsNs;
constexpr long long kMaxBackoffNs = 4'000 * kMsNs;
// How long a raw server has to show that it refuses the line.
constexpr long long kSettleNs = 100 * kMsNs;

int connectTo(const sockaddr *address, socklen_t length) {
  const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); // frames go out at once
  if (::connect(fd, address, length) == 0 || errno == EINPROGRESS) return fd;
  ::close(fd);
  return -1;
}

bool connected(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool gone(int error) { return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ETIMEDOUT; }

} // namespace

bool NetworkLine::open(const LineUrl &url) {
  telnet_ = url.scheme == LineScheme::Rfc2217;
  timeoutMs_ = url.timeoutMs;
  deadlineNs_ = monotonicNs() + url.timeoutMs * kMsNs;
  receiver_ = {};
  backoffNs_ = kFirstBackoffNs;
  if (!connectBlocking(url)) return false;
  if (!telnet_ && refusedAtOnce()) {
    close();
    return false;
  }
  return true;
}

bool NetworkLine::connectBlocking(const LineUrl &url) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  if (::getaddrinfo(url.host, url.port, &hints, &found) != 0) return false;
  for (const addrinfo *a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
    const int fd = connectTo(a->ai_addr, a->ai_addrlen);
    if (fd < 0) continue;
    if (waitUntil(fd, POLLOUT, deadlineNs_) && connected(fd)) {
      fd_ = fd;
      std::memcpy(&address_, a->ai_addr, a->ai_addrlen);
      addressLength_ = a->ai_addrlen;
    } else {
      ::close(fd);
    }
  }
  ::freeaddrinfo(found);
  return fd_ >= 0;
}

// A server that does not want us closes at once or says so ("in use").
bool NetworkLine::refusedAtOnce() {
  const long long settle = monotonicNs() + kSettleNs;
  if (!waitUntil(fd_, POLLIN, settle < deadlineNs_ ? settle : deadlineNs_)) return false;
  pollfd watch{fd_, POLLIN, 0};
  return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool NetworkLine::applyLineSettings() {
  if (!telnet_) return true;
  const telnet::Bytes setup = telnet::lineSetup();
  if (!sendAll(setup.data, setup.size, deadlineNs_)) return false;
  while (!receiver_.lineSetUp()) {
    if (receiver_.comPortRefused() || !waitUntil(fd_, POLLIN, deadlineNs_)) return false;
    if (!drain(deadlineNs_)) return false;
  }
  return true;
}

bool NetworkLine::setDtr(bool on) {
  if (!telnet_) return true;
  const telnet::Bytes control = telnet::dtr(on);
  return sendAll(control.data, control.size, monotonicNs() + kWriteTimeoutNs);
}

long NetworkLine::receive(std::uint8_t *data, std::size_t capacity, long long deadlineNs) {
  std::uint8_t bytes[512];
  const std::size_t wanted = capacity < sizeof bytes ? capacity : sizeof bytes;
  const ssize_t got = ::recv(fd_, telnet_ ? bytes : data, telnet_ ? sizeof bytes : wanted, MSG_DONTWAIT);
  if (got == 0) return kClosed;
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kNothing : kClosed;
  if (!telnet_) return got;
  // A Telnet server's requests are answered, with refusals but for binary
  // transmission and no go-ahead.
  telnet::Bytes replies;
  const std::size_t seen = receiver_.feed(bytes, static_cast<std::size_t>(got), data, capacity, replies);
  if (replies.size > 0 && !sendAll(replies.data, replies.size, deadlineNs)) return kClosed;
  return static_cast<long>(seen < capacity ? seen : capacity);
}

// Plain data from the server (a busy port's text) matters to no one here.
bool NetworkLine::drain(long long deadlineNs) {
  for (;;) {
    std::uint8_t ignored[512];
    const long got = receive(ignored, sizeof ignored, deadlineNs);
    if (got == kClosed) return false;
    if (got == kNothing) return true;
  }
}

bool NetworkLine::sendAll(const std::uint8_t *bytes, std::size_t size, long long deadlineNs) {
  sendError_ = 0;
  while (size > 0) {
    const ssize_t sent = ::send(fd_, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      bytes += sent;
      size -= static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      sendError_ = errno;
      return false;
    }
    if (!waitUntil(fd_, POLLOUT, deadlineNs)) return false; // the server stopped reading
  }
  return true;
}

bool NetworkLine::sendEscaped(std::span<const std::byte> bytes, long long deadlineNs) {
  const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    std::uint8_t escaped[256];
    std::size_t size = 0;
    const std::size_t taken = telnet::escape(data, left, escaped, sizeof escaped, size);
    if (!sendAll(escaped, size, deadlineNs)) return false;
    data += taken;
    left -= taken;
  }
  return true;
}

WriteResult NetworkLine::writeAll(std::span<const std::byte> bytes) {
  const long long deadline = monotonicNs() + kWriteTimeoutNs;
  // The send that brings the connection back writes nothing: only a later
  // one, after a look at what the server did with it, can trust it.
  if (fd_ < 0 || connecting_) {
    (void)reconnectStep();
    return WriteResult::Failed;
  }
  if (!drain(deadline)) {
    lost();
    return WriteResult::Failed;
  }
  const bool sent = telnet_ ? sendEscaped(bytes, deadline)
                            : sendAll(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), deadline);
  if (sent) return WriteResult::Written;
  if (gone(sendError_)) lost();
  return WriteResult::Failed;
}

void NetworkLine::lost() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connecting_ = false;
}

bool NetworkLine::reconnectStep() {
  const long long now = monotonicNs();
  if (fd_ < 0) {
    if (now < nextAttemptNs_ || addressLength_ == 0) return false;
    fd_ = connectTo(reinterpret_cast<const sockaddr *>(&address_), addressLength_);
    nextAttemptNs_ = now + backoffNs_;
    backoffNs_ = backoffNs_ * 2 < kMaxBackoffNs ? backoffNs_ * 2 : kMaxBackoffNs;
    if (fd_ < 0) return false;
    connecting_ = true;
    deadlineNs_ = now + timeoutMs_ * kMsNs;
  }
  pollfd watch{fd_, POLLOUT, 0};
  if (::poll(&watch, 1, 0) == 0) {
    if (now < deadlineNs_) return false; // still connecting
    lost();
    return false;
  }
  if (!connected(fd_)) {
    lost();
    return false;
  }
  connecting_ = false;
  backoffNs_ = kFirstBackoffNs;
  receiver_ = {};
  if (!telnet_) return true;
  const telnet::Bytes setup = telnet::lineSetup();
  if (sendAll(setup.data, setup.size, now + kWriteTimeoutNs)) return true;
  lost();
  return false;
}

// Also a line whose connection was lost closes cleanly: nothing is held then.
bool NetworkLine::close() {
  const bool closed = fd_ < 0 || ::close(fd_) == 0;
  fd_ = -1;
  connecting_ = false;
  addressLength_ = 0; // no reconnect after a close
  return closed;
}

} // namespace ptz
