#pragma once
// The backend the library runs on: a serial device, or a network line when
// the port's name is a socket:// or rfc2217:// URL, chosen at each open. A
// name that looks like a URL but is not a valid one opens nothing.

#include "network_line.h"
#include "posix_serial.h"

namespace ptz {

class LineBackend {
public:
  int openDevice(const char *name);
  bool applyLineSettings(int handle) {
    return network_ ? line_.applyLineSettings() : serial_.applyLineSettings(handle);
  }
  bool setQueues(int handle) { return network_ || serial_.setQueues(handle); }
  bool setTimeouts(int handle) { return network_ || serial_.setTimeouts(handle); }
  bool raiseDtr(int handle) { return network_ ? line_.setDtr(true) : serial_.raiseDtr(handle); }
  bool lowerDtr(int handle) { return network_ ? line_.setDtr(false) : serial_.lowerDtr(handle); }
  WriteResult writeAll(int handle, std::span<const std::byte> bytes) {
    return network_ ? line_.writeAll(bytes) : serial_.writeAll(handle, bytes);
  }
  bool closeDevice(int handle) { return network_ ? line_.close() : serial_.closeDevice(handle); }
  bool dropAfterFailedSetup(int handle) {
    if (!network_) return serial_.dropAfterFailedSetup(handle);
    line_.abandon();
    return true;
  }

private:
  PosixSerial serial_;
  NetworkLine line_;
  bool network_ = false;
};

} // namespace ptz
