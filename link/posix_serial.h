#pragma once
// The serial backend on POSIX: termios line settings, modem-line ioctls and a
// non-blocking write bounded by a monotonic deadline.

#include "serial_backend.h"

#include <cstddef>
#include <span>

namespace ptz {

class PosixSerial {
public:
  static constexpr long kWriteTimeoutNs = 10'000'000; // flat 10 ms, whatever the length

  // Write-only, exclusive: a device another process has locked gives -1.
  int openDevice(const char *path);
  // Raw 19200 8N1, no flow control, CLOCAL; RTS and DTR low.
  bool applyLineSettings(int fd);
  // The kernel owns the queues.
  bool setQueues(int) { return true; }
  // The write time-out lives in writeAll.
  bool setTimeouts(int) { return true; }
  bool raiseDtr(int fd);
  bool lowerDtr(int fd);
  WriteResult writeAll(int fd, std::span<const std::byte> bytes);
  bool closeDevice(int fd);
};

} // namespace ptz
