#pragma once
// The open, send and close algorithm of ptzport, written once over a serial
// backend. The exported functions drive one process-wide instance over a
// serial device or a network line; tests drive it over a backend that fails
// on demand.

#include "device_name.h"
#include "serial_backend.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace ptz {

inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kFailed = -1;

template <SerialBackend Backend> class PortLink {
public:
  constexpr PortLink() = default;
  constexpr explicit PortLink(Backend backend) : backend_(backend) {}

  // Opens port 1 to 4 and sets it up. A serial device that fails after it
  // was opened stays held until close(), so that the panel's later sends
  // still reach it with whatever settings it has. A network line whose
  // server did not agree to it holds nothing: sends fail until a later open
  // succeeds.
  std::int32_t open(std::uint32_t port) {
    if (port < kFirstPort || port > kLastPort) return kFailed;
    if (isOpen()) close(); // never leak the earlier descriptor and its lock
    port_ = port;
    return openPort();
  }

  // 0 only when every byte went out; what went out is never sent again.
  // A write that finds the device gone (an adapter unplugged and plugged
  // back) reopens the same device with the same settings at once and writes
  // to it; while it stays gone, each send tries that reopen once and writes
  // only when it succeeded. A network line comes back by itself: its
  // backend reconnects over later sends.
  std::int32_t send(const void *buffer, std::uint32_t length) {
    if (length == 0) return kOk;
    if (buffer == nullptr) return kFailed;
    const bool reopened = deviceGone_;
    if (deviceGone_ && !reopen()) return kFailed;
    if (!isOpen()) return kFailed;
    const std::span bytes(static_cast<const std::byte *>(buffer), length);
    WriteResult result = backend_.writeAll(handle_, bytes);
    if (result == WriteResult::DeviceGone && !reopened && reopen()) result = backend_.writeAll(handle_, bytes);
    deviceGone_ = result == WriteResult::DeviceGone;
    return result == WriteResult::Written ? kOk : kFailed;
  }

  // Forgets the handle even when closing fails: a stale descriptor number may
  // soon name another file of the process.
  std::int32_t close() {
    const bool gone = std::exchange(deviceGone_, false);
    if (!isOpen()) return gone ? kOk : kFailed; // a device found gone was let go already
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
    if (!backend_.applyLineSettings(handle_)) return failedSetup();
    if (!backend_.setQueues(handle_)) return failedSetup();
    (void)backend_.setTimeouts(handle_); // the earlier time-outs will do
    if (!backend_.raiseDtr(handle_)) return failedSetup();
    if (!backend_.lowerDtr(handle_)) return failedSetup();
    return kOk;
  }

  std::int32_t failedSetup() {
    if (backend_.dropAfterFailedSetup(handle_)) handle_ = kNoHandle;
    return kFailed;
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
