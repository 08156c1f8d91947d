/*
 * Runs a camera line over TCP, raw or with RFC 2217 Telnet negotiation. open() looks up and
 * connects by the URL's deadline, then applyLineSettings() sends the line setup and reads until
 * the Telnet receiver shows every setting acknowledged or one refused. Each writeAll() first sends
 * the bytes an earlier deadline held back in unsent_, checks that the server has not closed, reads
 * a few blocks so Telnet requests get answered, and only then sends the frame. A lost connection
 * is rebuilt one non-blocking step per later write, with a doubling back-off, and on RFC 2217
 * frames wait while negotiating_ is set until the setup is acknowledged again.
 */
#include "network_line.h"

#include "deadline.h"
#include "name_lookup.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace ptz {
namespace {

constexpr long long kMsNs = 1'000'000;
// Reconnect attempts are spaced 250, then 500, then 1000 ms, and stay at 1000 ms.
constexpr long long kFirstBackoffNs = 250 * kMsNs;
constexpr long long kMaxBackoffNs = 1'000 * kMsNs;
// How long a raw server has to show that it refuses the line.
constexpr long long kSettleNs = 100 * kMsNs;
// Blocks read from the server in one send, at most: a server that never
// stops sending cannot keep the frame from its turn.
constexpr int kReadsPerSend = 8;

} // namespace

bool NetworkLine::open(const LineUrl &url) {
  // Drops any connection and stored address from an earlier open, so a failed open leaves nothing
  // to reconnect to.
  abandon();
  telnet_ = url.scheme == LineScheme::Rfc2217;
  timeoutMs_ = url.timeoutMs;
  // One deadline covers the lookup, the connect, the raw settle check and the line setup: with the
  // default 1000 ms all of them must end within a second.
  deadlineNs_ = monotonicNs() + url.timeoutMs * kMsNs;
  receiver_ = {};
  backoffNs_ = kFirstBackoffNs;
  failure_[0] = '\0';
  if (!net::startSockets()) return failed("the system's sockets cannot be started");
  if (!connectBlocking(url)) return false;
  if (!telnet_ && refusedAtOnce()) {
    abandon();
    return failed("the server ended the connection at once or talked first: in use by another client?");
  }
  // On RFC 2217 no frame goes out until applyLineSettings() clears this.
  negotiating_ = telnet_;
  return true;
}

// Always returns false, so callers can write `return failed(...)`; the message is cut to fit
// failure_.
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
  // Tries each address in turn; each one that fails overwrites failure_, so it describes the last
  // address that failed.
  for (const addrinfo *a = found; a != nullptr && !connected(); a = a->ai_next) {
    const auto length = static_cast<socklen_t>(a->ai_addrlen);
    const net::Socket socket = net::connectTo(a->ai_addr, length);
    // A connect still pending at the deadline has failed, whatever SO_ERROR
    // says of it then.
    const bool answered = socket == net::kNoSocket || net::waitUntil(socket, net::Wait::Writable, deadlineNs_);
    // The connect error is read only from a socket that answered; one that timed out gives 0 and
    // is told apart by `answered`.
    const int error = socket == net::kNoSocket ? net::lastError() : answered ? net::connectError(socket) : 0;
    if (answered && error == 0) {
      fd_ = socket;
      // The address that worked is kept for reconnects.
      std::memcpy(&address_, a->ai_addr, static_cast<std::size_t>(length));
      addressLength_ = length;
      break;
    }
    if (socket != net::kNoSocket) net::closeSocket(socket);
    if (!answered)
      failed("the server did not answer within the time-out");
    else if (net::refused(error))
      failed("the server refused the connection (nothing listens on port %s)", url.port);
    else
      failed("cannot connect: %s", net::describe(error));
  }
  ::freeaddrinfo(found);
  return connected();
}

// A server that does not want us closes at once or says so ("in use").
bool NetworkLine::refusedAtOnce() {
  const long long settle = monotonicNs() + kSettleNs;
  // Anything readable within the settle time means the server closed or spoke before we wrote,
  // which counts as a refusal; the wait never runs past the open's deadline.
  return net::waitUntil(fd_, net::Wait::Readable, settle < deadlineNs_ ? settle : deadlineNs_);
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
    if (!net::waitUntil(fd_, net::Wait::Readable, deadlineNs_))
      return failed("the server did not acknowledge the line settings within the time-out");
    // With no data buffer, the read only advances the Telnet receiver and sends its replies.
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
  // kHeldBack stays inside this class: callers of receive() see it as nothing read.
  return got == kHeldBack ? kNothing : got;
}

long NetworkLine::readOnce(std::uint8_t *data, std::size_t capacity, long long deadlineNs) {
  // Replies still held back go out first, so Telnet commands never interleave with other bytes;
  // while they cannot, nothing new is read.
  if (!flushUnsent(deadlineNs)) return connected() ? kHeldBack : kClosed;
  std::uint8_t bytes[kReadSize];
  const bool intoData = !telnet_ && data != nullptr; // else read here: data comes out of feed()
  // Raw data goes straight into the caller's buffer, capped at its capacity; Telnet bytes go
  // through the local block so commands can be taken out.
  const std::size_t wanted = intoData && capacity < sizeof bytes ? capacity : sizeof bytes;
  std::uint8_t *into = intoData ? data : bytes;
  const long got = net::receiveSome(fd_, into, wanted);
  if (got == 0) return kClosed;
  if (got < 0) {
    const int error = net::lastError();
    return net::wouldBlock(error) || net::interrupted(error) ? kNothing : kClosed;
  }
  // A raw read with no caller buffer is thrown away and counts as 0 bytes.
  if (!telnet_) return intoData ? got : 0;
  // A Telnet server's requests are answered, with refusals but for binary
  // transmission and no go-ahead.
  telnet::Bytes replies;
  const std::size_t seen = receiver_.feed(bytes, static_cast<std::size_t>(got), data, capacity, replies);
  if (replies.size > 0 && !sendUnit(replies.data, replies.size, deadlineNs, true))
    return connected() ? kHeldBack : kClosed;
  return static_cast<long>(seen < capacity ? seen : capacity);
}

bool NetworkLine::readWhatCame(long long deadlineNs) {
  // Bounded by kReadsPerSend and the deadline; a read that finds nothing ends the loop early with
  // success.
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
    // Partial sends advance through the unit; an interrupted send retries at once, and any other
    // hard error fails, closing the socket when the connection is gone.
    const long n = net::sendSome(fd_, bytes + sent, size - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    const int error = n < 0 ? net::lastError() : 0;
    if (n < 0 && net::interrupted(error)) continue;
    if (n < 0 && !net::wouldBlock(error)) {
      if (net::connectionGone(error)) lost();
      return false;
    }
    // A full send buffer waits for room until the deadline; then what is left is kept or dropped
    // below.
    if (!net::waitUntil(fd_, net::Wait::Writable, deadlineNs)) break; // the server stopped reading
  }
  if (sent == size) return true;
  // A data unit (keepAll false) of which nothing went is dropped whole; once any byte went, the
  // rest must follow so the stream stays framed.
  if (keepAll || sent > 0) {
    std::memcpy(unsent_, bytes + sent, size - sent);
    unsentSize_ = size - sent;
  }
  return false;
}

bool NetworkLine::flushUnsent(long long deadlineNs) {
  if (unsentSize_ == 0) return true;
  // Copies out and clears unsent_ first, since sendUnit may fill it again with whatever is still
  // held back.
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
      // escape() returns how many input bytes it took and sets `size` to the escaped bytes it
      // wrote, which can be more, hence a unit twice kReadSize.
      taken = telnet::escape(data, left, unit, sizeof unit, size);
    } else {
      taken = size = left < sizeof unit ? left : sizeof unit;
      std::memcpy(unit, data, size);
    }
    // On a timeout an untouched unit is dropped, not queued, and the remaining units are not
    // tried.
    if (!sendUnit(unit, size, deadlineNs, false)) return false;
    data += taken;
    left -= taken;
  }
  return true;
}

bool NetworkLine::closedByServer() const { return net::peerEnded(fd_); }

WriteResult NetworkLine::writeAll(std::span<const std::byte> bytes) {
  const long long deadline = monotonicNs() + kWriteTimeoutNs;
  // The send that brings the connection back writes nothing: only a later
  // one, after a look at what the server did with it, can trust it.
  if (!connected() || connecting_) {
    reconnectStep();
    return WriteResult::Failed;
  }
  if (!flushUnsent(deadline)) return WriteResult::Failed;
  // Checked before the frame goes out, so it is not written into a connection the server ended.
  if (closedByServer()) {
    lost();
    return WriteResult::Failed;
  }
  if (!readWhatCame(deadline)) return WriteResult::Failed;
  // After a reconnect on RFC 2217, frames fail until the receiver shows the setup acknowledged.
  if (negotiating_ && !negotiated()) return WriteResult::Failed;
  return sendData(bytes, deadline) ? WriteResult::Written : WriteResult::Failed;
}

bool NetworkLine::negotiated() {
  if (receiver_.lineSetUp()) {
    negotiating_ = false;
    backoffNs_ = kFirstBackoffNs;
    return true;
  }
  // A refusal or the negotiation deadline drops the connection; a later write starts a new attempt
  // after the back-off.
  if (receiver_.comPortRefused() || receiver_.settingRefused() != nullptr || monotonicNs() >= deadlineNs_) lost();
  return false;
}

void NetworkLine::lost() {
  // Clears everything tied to this connection but keeps the address, so reconnectStep() can try
  // again.
  if (connected()) net::closeSocket(fd_);
  fd_ = net::kNoSocket;
  connecting_ = false;
  negotiating_ = false;
  unsentSize_ = 0;
}

void NetworkLine::reconnectStep() {
  const long long now = monotonicNs();
  if (!connected()) {
    // Waits out the back-off; with no stored address, as after close() or abandon(), it never
    // reconnects.
    if (now < nextAttemptNs_ || addressLength_ == 0) return;
    fd_ = net::connectTo(reinterpret_cast<const sockaddr *>(&address_), addressLength_);
    nextAttemptNs_ = now + backoffNs_;
    // Doubles the wait up to the cap: 250, 500, 1000, 1000 ms.
    backoffNs_ = backoffNs_ * 2 < kMaxBackoffNs ? backoffNs_ * 2 : kMaxBackoffNs;
    if (!connected()) return;
    connecting_ = true;
    deadlineNs_ = now + timeoutMs_ * kMsNs;
  }
  // Checked without waiting: writable means the connect ended, with success or an error read next.
  if (!net::readyNow(fd_, net::Wait::Writable)) {
    if (now >= deadlineNs_) lost(); // a connect still pending by the time-out has failed
    return;
  }
  if (net::connectError(fd_) != 0) {
    lost();
    return;
  }
  connecting_ = false;
  // A new connection starts the Telnet receiver from scratch.
  receiver_ = {};
  if (!telnet_) {
    // A raw line needs no negotiation, so the back-off resets as soon as the connect succeeds.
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
  if (!connected() || connecting_) {
    abandon();
    return true; // also a line whose connection was lost closes cleanly: nothing is held then
  }
  // A close with unread data would reset the connection, and the server
  // would drop what it had not read yet: half-close, then read until the
  // server ends its side, which it does once it has read everything.
  const long long bound = monotonicNs() + timeoutMs_ * kMsNs;
  (void)flushUnsent(bound);
  net::shutdownSending(fd_);
  // Reads and discards until the server ends its side, a hard error, or the bound passes.
  for (;;) {
    std::uint8_t ignored[kReadSize];
    const long got = net::receiveSome(fd_, ignored, sizeof ignored);
    const int error = got < 0 ? net::lastError() : 0;
    if (got > 0 || (got < 0 && net::interrupted(error))) continue;
    if (got == 0 || !net::wouldBlock(error) || !net::waitUntil(fd_, net::Wait::Readable, bound)) break;
  }
  const bool closed = net::closeSocket(fd_);
  fd_ = net::kNoSocket;
  unsentSize_ = 0;
  return closed;
}

void NetworkLine::abandon() {
  // Like lost(), and also forgets the address so no later write reconnects.
  lost();
  addressLength_ = 0;
}

} // namespace ptz
