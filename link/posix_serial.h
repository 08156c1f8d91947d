#pragma once
// The serial backend on POSIX: termios line settings, modem-line ioctls and a
// non-blocking write bounded by a monotonic deadline.

#include "serial_backend.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <termios.h>

namespace ptz {

// The termios forms of a line speed and a character size.
constexpr speed_t termiosSpeed(std::uint32_t baud) {
  switch (baud) {
  case 9600:
    return B9600;
  case 19200:
    return B19200;
  case 38400:
    return B38400;
  default:
    return B0;
  }
}
constexpr tcflag_t termiosCharacterSize(unsigned dataBits) {
  switch (dataBits) {
  case 7:
    return CS7;
  case 8:
    return CS8;
  default:
    return 0;
  }
}

class PosixSerial {
public:
  // Write-only, exclusive: a device another process has locked gives -1.
  int openDevice(const char *path);
  // A device whose settings failed stays held: later sends still reach it.
  bool dropAfterFailedSetup(int) { return false; }
  // Raw, at the line's settings, CLOCAL; RTS and DTR low.
  bool applyLineSettings(int fd);
  // The kernel owns the queues.
  bool setQueues(int) { return true; }
  // The write time-out lives in writeAll.
  bool setTimeouts(int) { return true; }
  bool raiseDtr(int fd);
  bool lowerDtr(int fd);
  // Every byte before the write time-out, or a failure.
  WriteResult writeAll(int fd, std::span<const std::byte> bytes);
  bool closeDevice(int fd);
};

} // namespace ptz
