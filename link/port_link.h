#pragma once
// The open, send and close algorithm of ptzport, written once over a serial
// backend. The exported functions drive one process-wide instance over the
// POSIX backend; tests drive it over a backend that fails on demand.

#include "device_name.h"
#include "serial_backend.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ptz {

inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kFailed = -1;

template <SerialBackend Backend> class PortLink {
public:
  constexpr PortLink() = default;
  constexpr explicit PortLink(Backend backend) : backend_(backend) {}

  // Opens port 1 to 4 and sets it up. A port that fails after the device was
  // opened stays held until close(), so that the panel's later sends still
  // reach it with whatever settings it has.
  std::int32_t open(std::uint32_t port) {
    if (port < kFirstPort || port > kLastPort) return kFailed;
    if (isOpen()) close(); // never leak the earlier descriptor and its lock
    port_ = port;
    return openPort();
  }

  // 0 only when every byte went out; nothing is ever resent. After a write
  // found the device gone, each send first reopens the same device with the
  // same settings, once, and writes only when that succeeded: an adapter
  // plugged back in works again without a restart.
  std::int32_t send(const void *buffer, std::uint32_t length) {
    if (length == 0) return kOk;
    if (buffer == nullptr) return kFailed;
    if (deviceGone_ && !reopen()) return kFailed;
    if (!isOpen()) return kFailed;
    const std::span bytes(static_cast<const std::byte *>(buffer), length);
    const WriteResult result = backend_.writeAll(handle_, bytes);
    deviceGone_ = result == WriteResult::DeviceGone;
    return result == WriteResult::Written ? kOk : kFailed;
  }

  // Forgets the handle even when closing fails: a stale descriptor number may
  // soon name another file of the process.
  std::int32_t close() {
    deviceGone_ = false;
    if (!isOpen()) return kFailed;
    const bool closed = backend_.closeDevice(handle_);
    handle_ = kNoHandle;
    return closed ? kOk : kFailed;
  }

  bool isOpen() const { return handle_ >= 0; }
  Backend &backend() { return backend_; }

private:
  std::int32_t openPort() {
    handle_ = backend_.openDevice(DeviceName(port_).path());
    if (!isOpen()) return kFailed;
    if (!backend_.applyLineSettings(handle_)) return kFailed;
    if (!backend_.setQueues(handle_)) return kFailed;
    (void)backend_.setTimeouts(handle_); // the earlier time-outs will do
    if (!backend_.raiseDtr(handle_)) return kFailed;
    if (!backend_.lowerDtr(handle_)) return kFailed;
    return kOk;
  }

  bool reopen() {
    if (isOpen()) backend_.closeDevice(handle_);
    handle_ = kNoHandle;
    deviceGone_ = openPort() != kOk; // try again at the next send
    return !deviceGone_;
  }

  static constexpr int kNoHandle = -1;
  Backend backend_{};
  int handle_ = kNoHandle;
  std::uint32_t port_ = 0;
  bool deviceGone_ = false;
};

} // namespace ptz
