#pragma once
// A camera line behind a serial device server: a TCP connection, raw or with
// RFC 2217. Whatever the server does:
// - opening (name lookup, connect, the answers to the line settings) ends by
//   the URL's time-out, and a line the server did not agree to holds nothing;
// - a send ends by the write deadline: it reads at most a few blocks of what
//   the server sent, and the rest waits for the next send;
// - only whole frames (escaped) and whole Telnet commands go on the
//   connection: the part of one that the deadline held back goes out first
//   at the next send, before anything else;
// - a connection the server closed is noticed before the next frame goes
//   into it: that send fails, and later sends reconnect without blocking (a
//   connect begun by one send and looked at by later ones, with a back-off
//   between attempts); frames flow again once the server has taken the line
//   (on RFC 2217: acknowledged every setting as asked);
// - closing lets the server read every byte written before the connection ends.

#include "line_settings.h"
#include "line_url.h"
#include "serial_backend.h"
#include "socket_calls.h"
#include "telnet.h"

#include <cstddef>
#include <span>

namespace ptz {

class NetworkLine {
public:
  // Connects; false when the server cannot be reached or refuses the line
  // (closes at once or talks: a busy port's "in use").
  bool open(const LineUrl &url);
  // RFC 2217: 19200 8N1 without flow control, each setting acknowledged by
  // the server with the value asked for, within the open's time-out. Raw:
  // nothing.
  bool applyLineSettings();
  // RFC 2217: DTR on or off, without waiting for an acknowledgement (servers
  // on a pseudo-terminal never send one). Raw: nothing.
  bool setDtr(bool on);
  WriteResult writeAll(std::span<const std::byte> bytes);
  // Reads once what the server sent, without waiting: its data bytes (Telnet
  // commands answered and left out) into `data`, at most `capacity`: room
  // for kReadSize bytes loses none. Replies owed to the server go out before
  // `deadlineNs`.
  static constexpr long kNothing = -2, kClosed = -1;
  long receive(std::uint8_t *data, std::size_t capacity, long long deadlineNs);
  // Ends the connection once the server has read everything written, or the
  // open's time-out has passed; nothing reconnects after it.
  bool close();
  // Ends the connection at once, after an open that failed.
  void abandon();
  net::Socket handle() const { return fd_; }
  // Why the last open failed, in words an operator can act on.
  const char *failure() const { return failure_; }

private:
  // The largest piece sent whole: the replies to one read, or a block of
  // escaped data (a frame is always one block).
  static constexpr std::size_t kUnitSize = 2 * kReadSize;
  static_assert(sizeof(telnet::Bytes::data) <= kUnitSize);

  bool connected() const { return fd_ != net::kNoSocket; }
  bool connectBlocking(const LineUrl &url);
  bool refusedAtOnce();
  bool failed(const char *format, ...) __attribute__((format(printf, 2, 3)));
  // Reads one block, after the replies still held back, and answers its
  // Telnet requests: the data bytes seen, kNothing, kClosed, or kHeldBack
  // when replies could not go out whole by the deadline.
  static constexpr long kHeldBack = -3;
  long readOnce(std::uint8_t *data, std::size_t capacity, long long deadlineNs);
  // Reads what came since the last send, a few blocks at most; false when
  // the connection was lost or replies are still held back.
  bool readWhatCame(long long deadlineNs);
  // Sends a unit whole, or keeps what the deadline held back of it (all of
  // it when `keepAll`, else only once a part went) for flushUnsent(). False
  // unless all of it went now.
  bool sendUnit(const std::uint8_t *bytes, std::size_t size, long long deadlineNs, bool keepAll);
  bool flushUnsent(long long deadlineNs);
  bool sendData(std::span<const std::byte> bytes, long long deadlineNs);
  // RFC 2217 after a reconnect: whether the server has acknowledged the line
  // as asked; a refusal or no answer in time loses the connection.
  bool negotiated();
  bool closedByServer() const;
  void lost();
  // One step of a reconnect.
  void reconnectStep();

  net::Socket fd_ = net::kNoSocket;
  bool telnet_ = false;
  bool connecting_ = false;
  bool negotiating_ = false;    // RFC 2217 after a reconnect: no data until the line is acknowledged
  long long deadlineNs_ = 0;    // of the open, a reconnect attempt or its negotiation
  long long nextAttemptNs_ = 0; // no reconnect before this
  long long backoffNs_ = 0;
  long timeoutMs_ = 0;
  sockaddr_storage address_{};
  socklen_t addressLength_ = 0; // 0: nothing to reconnect to
  telnet::Receiver receiver_;
  std::uint8_t unsent_[kUnitSize] = {};
  std::size_t unsentSize_ = 0;
  char failure_[192] = {};
};

} // namespace ptz
