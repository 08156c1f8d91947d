#include "network_line.h"

#include "deadline.h"
#include "name_lookup.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

namespace ptz {
namespace {

constexpr long long kMsNs = 1'000'000;
constexpr long long kFirstBackoffNs = 250 * kMsNs;
constexpr long long kMaxBackoffNs = 1'000 * kMsNs;
// How long a raw server has to show that it refuses the line.
constexpr long long kSettleNs = 100 * kMsNs;
// Blocks read from the server in one send, at most: a server that never
// stops sending cannot keep the frame from its turn.
constexpr int kReadsPerSend = 8;

int connectTo(const sockaddr *address, socklen_t length) {
  const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); // frames go out at once
  if (::connect(fd, address, length) == 0 || errno == EINPROGRESS) return fd;
  ::close(fd);
  return -1;
}

// The error of a connect that has ended: 0 once connected.
int connectError(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error : errno;
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

bool connectionGone(int error) {
  return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ETIMEDOUT;
}

} // namespace

bool NetworkLine::open(const LineUrl &url) {
  abandon();
  telnet_ = url.scheme == LineScheme::Rfc2217;
  timeoutMs_ = url.timeoutMs;
  deadlineNs_ = monotonicNs() + url.timeoutMs * kMsNs;
  receiver_ = {};
  backoffNs_ = kFirstBackoffNs;
  failure_[0] = '\0';
  if (!connectBlocking(url)) return false;
  if (!telnet_ && refusedAtOnce()) {
    abandon();
    return failed("the server ended the connection at once or talked first: in use by another client?");
  }
  negotiating_ = telnet_;
  return true;
}

bool NetworkLine::failed(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(failure_, sizeof failure_, format, arguments);
  va_end(arguments);
  return false;
}

bool NetworkLine::connectBlocking(const LineUrl &url) {
  addrinfo *found = nullptr;
  switch (lookUp(url.host, url.port, deadlineNs_, &found)) {
  case LookupResult::NotFound:
    return failed("the name %s cannot be looked up", url.host);
  case LookupResult::TimedOut:
    return failed("the lookup of the name %s did not end within the time-out", url.host);
  case LookupResult::Found:
    break;
  }
  for (const addrinfo *a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
    const int fd = connectTo(a->ai_addr, a->ai_addrlen);
    // A connect still pending at the deadline has failed, whatever SO_ERROR
    // says of it then.
    const int error = fd < 0 ? errno : waitUntil(fd, POLLOUT, deadlineNs_) ? connectError(fd) : ETIMEDOUT;
    if (error == 0) {
      fd_ = fd;
      std::memcpy(&address_, a->ai_addr, a->ai_addrlen);
      addressLength_ = a->ai_addrlen;
      break;
    }
    if (fd >= 0) ::close(fd);
    if (error == ETIMEDOUT)
      failed("the server did not answer within the time-out");
    else if (error == ECONNREFUSED)
      failed("the server refused the connection (nothing listens on port %s)", url.port);
    else
      failed("cannot connect: %s", std::strerror(error));
  }
  ::freeaddrinfo(found);
  return fd_ >= 0;
}

// A server that does not want us closes at once or says so ("in use").
bool NetworkLine::refusedAtOnce() {
  const long long settle = monotonicNs() + kSettleNs;
  return waitUntil(fd_, POLLIN, settle < deadlineNs_ ? settle : deadlineNs_);
}

bool NetworkLine::applyLineSettings() {
  if (!telnet_) return true;
  const telnet::Bytes setup = telnet::lineSetup();
  if (!sendUnit(setup.data, setup.size, deadlineNs_, true))
    return failed("the server did not take the line settings within the time-out");
  for (;;) {
    if (receiver_.comPortRefused()) return failed("the server refused the COM-PORT option (not an RFC 2217 port?)");
    if (const telnet::LineSetting *refused = receiver_.settingRefused())
      return failed("the server set the %s to %u, not %u", refused->name, receiver_.acknowledgedValue(refused->code),
                    refused->value);
    if (receiver_.lineSetUp()) break;
    if (!waitUntil(fd_, POLLIN, deadlineNs_))
      return failed("the server did not acknowledge the line settings within the time-out");
    const long got = readOnce(nullptr, 0, deadlineNs_);
    if (got == kClosed)
      return failed("the server ended the connection before it acknowledged the line settings (is its device there?)");
    if (got == kHeldBack) return failed("the server stopped reading during the line settings");
  }
  negotiating_ = false;
  return true;
}

bool NetworkLine::setDtr(bool on) {
  if (!telnet_) return true;
  const telnet::Bytes control = telnet::dtr(on);
  return sendUnit(control.data, control.size, monotonicNs() + kWriteTimeoutNs, true) ||
         failed("the server did not take the DTR setting");
}

long NetworkLine::receive(std::uint8_t *data, std::size_t capacity, long long deadlineNs) {
  const long got = readOnce(data, capacity, deadlineNs);
  return got == kHeldBack ? kNothing : got;
}

long NetworkLine::readOnce(std::uint8_t *data, std::size_t capacity, long long deadlineNs) {
  if (!flushUnsent(deadlineNs)) return fd_ < 0 ? kClosed : kHeldBack;
  std::uint8_t bytes[kReadSize];
  const bool intoData = !telnet_ && data != nullptr; // else read here: data comes out of feed()
  const std::size_t wanted = intoData && capacity < sizeof bytes ? capacity : sizeof bytes;
  std::uint8_t *into = intoData ? data : bytes;
  const ssize_t got = ::recv(fd_, into, wanted, MSG_DONTWAIT);
  if (got == 0) return kClosed;
  if (got < 0) return wouldBlock(errno) || errno == EINTR ? kNothing : kClosed;
  if (!telnet_) return intoData ? got : 0;
  // A Telnet server's requests are answered, with refusals but for binary
  // transmission and no go-ahead.
  telnet::Bytes replies;
  const std::size_t seen = receiver_.feed(bytes, static_cast<std::size_t>(got), data, capacity, replies);
  if (replies.size > 0 && !sendUnit(replies.data, replies.size, deadlineNs, true)) return fd_ < 0 ? kClosed : kHeldBack;
  return static_cast<long>(seen < capacity ? seen : capacity);
}

bool NetworkLine::readWhatCame(long long deadlineNs) {
  for (int read = 0; read < kReadsPerSend && monotonicNs() < deadlineNs; ++read) {
    const long got = readOnce(nullptr, 0, deadlineNs);
    if (got == kNothing) return true;
    if (got == kClosed) lost();
    if (got == kClosed || got == kHeldBack) return false;
  }
  return true;
}

bool NetworkLine::sendUnit(const std::uint8_t *bytes, std::size_t size, long long deadlineNs, bool keepAll) {
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::send(fd_, bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && !wouldBlock(errno)) {
      if (connectionGone(errno)) lost();
      return false;
    }
    if (!waitUntil(fd_, POLLOUT, deadlineNs)) break; // the server stopped reading
  }
  if (sent == size) return true;
  if (keepAll || sent > 0) {
    std::memcpy(unsent_, bytes + sent, size - sent);
    unsentSize_ = size - sent;
  }
  return false;
}

bool NetworkLine::flushUnsent(long long deadlineNs) {
  if (unsentSize_ == 0) return true;
  std::uint8_t held[kUnitSize];
  const std::size_t size = unsentSize_;
  std::memcpy(held, unsent_, size);
  unsentSize_ = 0;
  return sendUnit(held, size, deadlineNs, true);
}

bool NetworkLine::sendData(std::span<const std::byte> bytes, long long deadlineNs) {
  const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    std::uint8_t unit[kUnitSize];
    std::size_t size = 0;
    std::size_t taken = 0;
    if (telnet_) {
      taken = telnet::escape(data, left, unit, sizeof unit, size);
    } else {
      taken = size = left < sizeof unit ? left : sizeof unit;
      std::memcpy(unit, data, size);
    }
    if (!sendUnit(unit, size, deadlineNs, false)) return false;
    data += taken;
    left -= taken;
  }
  return true;
}

bool NetworkLine::closedByServer() const {
  pollfd watch{fd_, POLLRDHUP, 0};
  return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

WriteResult NetworkLine::writeAll(std::span<const std::byte> bytes) {
  const long long deadline = monotonicNs() + kWriteTimeoutNs;
  // The send that brings the connection back writes nothing: only a later
  // one, after a look at what the server did with it, can trust it.
  if (fd_ < 0 || connecting_) {
    reconnectStep();
    return WriteResult::Failed;
  }
  if (!flushUnsent(deadline)) return WriteResult::Failed;
  if (closedByServer()) {
    lost();
    return WriteResult::Failed;
  }
  if (!readWhatCame(deadline)) return WriteResult::Failed;
  if (negotiating_ && !negotiated()) return WriteResult::Failed;
  return sendData(bytes, deadline) ? WriteResult::Written : WriteResult::Failed;
}

bool NetworkLine::negotiated() {
  if (receiver_.lineSetUp()) {
    negotiating_ = false;
    backoffNs_ = kFirstBackoffNs;
    return true;
  }
  if (receiver_.comPortRefused() || receiver_.settingRefused() != nullptr || monotonicNs() >= deadlineNs_) lost();
  return false;
}

void NetworkLine::lost() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connecting_ = false;
  negotiating_ = false;
  unsentSize_ = 0;
}

void NetworkLine::reconnectStep() {
  const long long now = monotonicNs();
  if (fd_ < 0) {
    if (now < nextAttemptNs_ || addressLength_ == 0) return;
    fd_ = connectTo(reinterpret_cast<const sockaddr *>(&address_), addressLength_);
    nextAttemptNs_ = now + backoffNs_;
    backoffNs_ = backoffNs_ * 2 < kMaxBackoffNs ? backoffNs_ * 2 : kMaxBackoffNs;
    if (fd_ < 0) return;
    connecting_ = true;
    deadlineNs_ = now + timeoutMs_ * kMsNs;
  }
  pollfd watch{fd_, POLLOUT, 0};
  if (::poll(&watch, 1, 0) == 0) {
    if (now >= deadlineNs_) lost(); // a connect still pending by the time-out has failed
    return;
  }
  if (connectError(fd_) != 0) {
    lost();
    return;
  }
  connecting_ = false;
  receiver_ = {};
  if (!telnet_) {
    backoffNs_ = kFirstBackoffNs;
    return;
  }
  negotiating_ = true; // the back-off starts again once the server agreed to the line
  deadlineNs_ = now + timeoutMs_ * kMsNs;
  const telnet::Bytes setup = telnet::lineSetup();
  (void)sendUnit(setup.data, setup.size, now + kWriteTimeoutNs, true);
}

bool NetworkLine::close() {
  addressLength_ = 0; // no reconnect after a close
  if (fd_ < 0 || connecting_) {
    abandon();
    return true; // also a line whose connection was lost closes cleanly: nothing is held then
  }
  // A close with unread data would reset the connection, and the server
  // would drop what it had not read yet: half-close, then read until the
  // server ends its side, which it does once it has read everything.
  const long long bound = monotonicNs() + timeoutMs_ * kMsNs;
  (void)flushUnsent(bound);
  ::shutdown(fd_, SHUT_WR);
  for (;;) {
    std::uint8_t ignored[kReadSize];
    const ssize_t got = ::recv(fd_, ignored, sizeof ignored, MSG_DONTWAIT);
    if (got > 0 || (got < 0 && errno == EINTR)) continue;
    if (got == 0 || !wouldBlock(errno) || !waitUntil(fd_, POLLIN, bound)) break;
  }
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  unsentSize_ = 0;
  return closed;
}

void NetworkLine::abandon() {
  lost();
  addressLength_ = 0;
}

} // namespace ptz
