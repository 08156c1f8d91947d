#pragma once
// A camera line behind a serial device server: a TCP connection, raw or with
// RFC 2217. Opening blocks at most the URL's time-out; a send never blocks
// longer than the write deadline. A connection the server closed is noticed
// before the next frame is written into it: that send fails, and later sends
// reconnect without blocking (a connect begun by one send and finished by a
// later one, with a back-off between attempts).

#include "line_url.h"
#include "serial_backend.h"
#include "telnet.h"

#include <cstddef>
#include <span>
#include <sys/socket.h>

namespace ptz {

class NetworkLine {
public:
  static constexpr long kWriteTimeoutNs = 10'000'000;

  // Connects; false when the server cannot be reached or refuses the line
  // (closes at once or talks: a busy port's "in use").
  bool open(const LineUrl &url);
  // RFC 2217: 19200 8N1 without flow control, waiting (within the open's
  // time-out) for the server to acknowledge each setting. Raw: nothing.
  bool applyLineSettings();
  // RFC 2217: DTR on or off, without waiting for an acknowledgement (servers
  // on a pseudo-terminal never send one). Raw: nothing.
  bool setDtr(bool on);
  WriteResult writeAll(std::span<const std::byte> bytes);
  // Reads once what the server sent, without waiting: its data bytes (Telnet
  // commands answered and left out) into `data`, at most `capacity`: room
  // for 512 bytes loses none.
  static constexpr long kNothing = -2, kClosed = -1;
  // Replies owed to the server go out before `deadlineNs`.
  long receive(std::uint8_t *data, std::size_t capacity, long long deadlineNs);
  bool close();
  int handle() const { return fd_; }

private:
  bool connectBlocking(const LineUrl &url);
  bool refusedAtOnce();
  // Reads what the server sent; false when it closed the connection.
  bool drain(long long deadlineNs);
  bool sendAll(const std::uint8_t *bytes, std::size_t size, long long deadlineNs);
  bool sendEscaped(std::span<const std::byte> bytes, long long deadlineNs);
  void lost();
  // One step of a reconnect; true once the connection is up.
  bool reconnectStep();

  int fd_ = -1;
  int sendError_ = 0; // errno of the last failed send; 0 for a deadline
  bool telnet_ = false;
  bool connecting_ = false;
  long long deadlineNs_ = 0;    // of the open, or of a reconnect attempt
  long long nextAttemptNs_ = 0; // no reconnect before this
  long long backoffNs_ = 0;
  long timeoutMs_ = 0;
  sockaddr_storage address_{};
  socklen_t addressLength_ = 0;
  telnet::Receiver receiver_;
};

} // namespace ptz
