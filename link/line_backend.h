#pragma once
// The backend the library runs on: a serial device of the platform (`Serial`),
// or a network line when the port's name is a socket:// or rfc2217:// URL,
// chosen at each open. A name that looks like a URL but is not a valid one
// opens nothing.

#include "line_url.h"
#include "network_line.h"

namespace ptz {

template <class Serial> class LineBackend {
public:
  int openDevice(const char *name) {
    LineUrl url;
    switch (parseLineUrl(name, url)) {
    case UrlParse::NotAUrl:
      network_ = false;
      return serial_.openDevice(name);
    case UrlParse::Parsed:
      network_ = true;
      return line_.open(url) ? kNetworkHandle : -1;
    case UrlParse::Malformed:
      break;
    }
    return -1;
  }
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
  // What the algorithm holds for a network line: the line keeps its socket.
  static constexpr int kNetworkHandle = 0;
  Serial serial_;
  NetworkLine line_;
  bool network_ = false;
};

} // namespace ptz
