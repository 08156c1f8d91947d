/*
 * A fake serial device server on loopback, built for robustness tests. The constructor binds an
 * ephemeral port and starts run on its own thread. That loop polls the wake pipe, the listener and
 * one client every 5 ms. greet queues the opening Telnet negotiation for each new client, took
 * records client bytes and queues replies by conduct, and sends drain outgoing_ as the socket
 * allows. Only received_ is shared with the test thread, under mutex_. The client flags are
 * atomics.
 */
#include "hostile_server.h"

#include <initializer_list>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Telnet IAC, the four negotiation verbs, and subnegotiation begin and end. Option 44 is the RFC
// 2217 COM-PORT option.
constexpr char kIac = char(255), kDont = char(254), kDo = char(253), kWont = char(252), kWill = char(251),
               kSb = char(250), kSe = char(240);
constexpr char kComPort = 44;

QByteArray bytesOf(std::initializer_list<char> list) { return QByteArray(list.begin(), qsizetype(list.size())); }

// SB COM-PORT <code + 100> <value> SE, the value in network order on `size` bytes.
QByteArray acknowledgement(unsigned code, unsigned value, int size) {
  // A server's reply to a COM-PORT setting uses the client's code plus 100.
  QByteArray bytes = bytesOf({kIac, kSb, kComPort, char(code + 100)});
  // Most significant byte first: 19200 on 4 bytes is 00 00 4B 00. A byte equal to IAC is doubled
  // so it reads as data.
  for (int i = size - 1; i >= 0; --i) {
    const char byte = char(value >> (8 * i));
    bytes += byte;
    if (byte == kIac) bytes += kIac;
  }
  return bytes + bytesOf({kIac, kSe});
}

// What a client asks for: 19200 baud, 8 data bits, no parity, 1 stop bit, no flow control.
struct Asked {
  unsigned code, value;
  int size;
};
// Codes 1 to 5 are baud rate, data size, parity (1 = none), stop size (1 = one bit) and flow
// control (1 = none).
constexpr Asked kAsked[] = {{1, 19200, 4}, {2, 8, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1}};

// Requests for option 1 (echo), three bytes each.
QByteArray requests(int count) {
  QByteArray bytes;
  // Each request is IAC WILL ECHO.
  for (int i = 0; i < count; ++i) bytes += bytesOf({kIac, kWill, char(1)});
  return bytes;
}

} // namespace

// The port field is zero, so bind lets the kernel pick a free port, which getsockname reads back.
// On any failure no thread starts and port_ stays 0.
HostileServer::HostileServer(const Setup &setup) : setup_(setup) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
    return;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

HostileServer::~HostileServer() {
  if (thread_.joinable()) {
    (void)!::write(wake_[1], "x", 1);
    thread_.join();
  }
  for (int fd : {listener_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

QByteArray HostileServer::url(const QByteArray &query) const {
  return (setup_.telnet ? "rfc2217://127.0.0.1:" : "socket://127.0.0.1:") + QByteArray::number(port_) + query;
}

QByteArray HostileServer::received() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

void HostileServer::greet() {
  if (!setup_.telnet) return;
  // DO COM-PORT is sent for every Telnet conduct, before or instead of any acknowledgement.
  outgoing_ += bytesOf({kIac, kDo, kComPort});
  QByteArray acks;
  for (const Asked &asked : kAsked)
    acks += acknowledgement(
        asked.code, setup_.conduct == Conduct::WrongAck && asked.code == setup_.ackCode ? setup_.ackValue : asked.value,
        asked.size);
  switch (setup_.conduct) {
  case Conduct::NoAck:
    break;
  case Conduct::LateAck:
    lateAckAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(setup_.lateMs);
    break;
  case Conduct::EndlessSub:
    // A reply for code 1 opened with IAC SB but never closed by IAC SE.
    outgoing_ += bytesOf({kIac, kSb, kComPort, char(101), 0, 0});
    break;
  default:
    outgoing_ += acks;
    break;
  }
  if (setup_.conduct == Conduct::FloodRequests) flooding_ = true;
}

void HostileServer::took(const char *bytes, long size) {
  QByteArray all;
  {
    // received_ is read from the test thread through received(), so it is copied under the lock.
    // The checks below use the copy.
    const std::lock_guard lock(mutex_);
    received_.append(bytes, size);
    all = received_;
  }
  if (setup_.conduct == Conduct::FloodData) flooding_ = true;
  // The data byte 0x03, found after the Telnet commands are stripped, is taken as a sign that a
  // client frame arrived. The requests are sent only once per connection.
  if (setup_.conduct == Conduct::SplitRequests && !splitSent_ && parseTelnet(all).data.contains('\x03')) {
    // Two reads of 512 bytes: 170 requests and the first two bytes of the
    // 171st, then its last byte and 170 more, and one byte of the next.
    splitSent_ = true;
    // 342 requests are 1026 bytes. Keeping 1024 gives 341 whole requests and the first byte of the
    // last one.
    outgoing_ += requests(342).left(1024);
  }
  if (setup_.conduct == Conduct::AnswerEachFrame)
    for (long i = 0; i < size; ++i)
      if (bytes[i] == '\x03') outgoing_ += "OK\r\n";
}

void HostileServer::run() {
  int client = -1;
  // Either 1000 echo requests, 3000 bytes, or 3000 'z' bytes.
  const QByteArray flood = setup_.conduct == Conduct::FloodRequests ? requests(1000) : QByteArray(3000, 'z');
  for (;;) {
    // A default time point means no late acknowledgement is pending.
    if (lateAckAt_ != std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() >= lateAckAt_) {
      lateAckAt_ = {};
      for (const Asked &asked : kAsked) outgoing_ += acknowledgement(asked.code, asked.value, asked.size);
    }
    // The flood is refilled only when less than one flood is queued, which bounds outgoing_.
    if (flooding_ && outgoing_.size() < flood.size()) outgoing_ += flood;
    // With no client, the third entry has fd -1, which poll ignores.
    pollfd watch[3] = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}, {client, POLLIN, 0}};
    if (client >= 0 && !outgoing_.isEmpty()) watch[2].events |= POLLOUT;
    ::poll(watch, 3, 5);
    if (watch[0].revents) break;
    // A new connection replaces the old one and starts its state afresh, the end flags included.
    if (watch[1].revents & POLLIN) {
      if (client >= 0) ::close(client);
      client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      outgoing_.clear();
      flooding_ = splitSent_ = false;
      clientEnded_ = clientReset_ = false;
      if (client >= 0) greet();
      continue;
    }
    if (client < 0) continue;
    if (watch[2].revents & (POLLIN | POLLHUP | POLLERR)) {
      // Slowly, when told to: the client's data waits in the kernel meanwhile.
      const bool slow = setup_.conduct == Conduct::AnswerEachFrame;
      if (slow) ::usleep(1000);
      char bytes[65536];
      const ssize_t got = ::recv(client, bytes, slow ? 64 : sizeof bytes, MSG_DONTWAIT);
      if (got > 0) {
        took(bytes, got);
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        clientReset_ = got < 0 && errno == ECONNRESET;
        clientEnded_ = true;
        ::close(client); // its end: ours follows
        client = -1;
        continue;
      }
    }
    if ((watch[2].revents & POLLOUT) && !outgoing_.isEmpty()) {
      // MSG_NOSIGNAL keeps a vanished client from raising SIGPIPE. After a partial send the rest
      // stays queued.
      const ssize_t sent = ::send(client, outgoing_.constData(), size_t(outgoing_.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) outgoing_.remove(0, sent);
    }
  }
  if (client >= 0) ::close(client);
}

// IAC IAC yields a data byte 255, and each three-byte negotiation and each SB through IAC SE
// becomes one command. An SB without IAC SE stops the parse as malformed. Any other byte after
// IAC, or an IAC at the end, is malformed and skipped along with the byte after it.
HostileServer::TelnetStream HostileServer::parseTelnet(const QByteArray &stream) {
  TelnetStream parsed;
  for (qsizetype i = 0; i < stream.size(); ++i) {
    if (stream[i] != kIac) {
      parsed.data += stream[i];
      continue;
    }
    const char verb = i + 1 < stream.size() ? stream[i + 1] : 0;
    if (verb == kIac) {
      parsed.data += kIac;
      ++i;
    } else if ((verb == kWill || verb == kWont || verb == kDo || verb == kDont) && i + 2 < stream.size()) {
      parsed.commands << stream.mid(i, 3);
      i += 2;
    } else if (verb == kSb) {
      const qsizetype end = stream.indexOf(bytesOf({kIac, kSe}), i + 2);
      if (end < 0) {
        parsed.malformed = true;
        break;
      }
      parsed.commands << stream.mid(i, end + 2 - i);
      // The loop's increment then steps past SE.
      i = end + 1;
    } else {
      parsed.malformed = true;
      ++i;
    }
  }
  return parsed;
}
