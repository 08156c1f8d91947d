#pragma once
// The platform steps of opening and writing a serial port, as the link
// algorithm (port_link.h) uses them. A handle is a small non-negative number;
// every step reports success as true.

#include <cstddef>
#include <span>

namespace ptz {

enum class WriteResult {
  Written,    // every byte, before the write time-out
  Failed,     // not every byte: time-out or another error
  DeviceGone, // the device is no longer there (an adapter unplugged)
};

} // namespace ptz

// Qt 6.4's moc, which reads the tests that include this, cannot parse concepts.
#ifndef Q_MOC_RUN
#include <concepts>

namespace ptz {

template <class B>
concept SerialBackend = requires(B b, const char *path, int handle, std::span<const std::byte> bytes) {
  { b.openDevice(path) } -> std::same_as<int>; // handle, or -1
  { b.applyLineSettings(handle) } -> std::same_as<bool>;
  { b.setQueues(handle) } -> std::same_as<bool>;
  { b.setTimeouts(handle) } -> std::same_as<bool>;
  { b.raiseDtr(handle) } -> std::same_as<bool>;
  { b.lowerDtr(handle) } -> std::same_as<bool>;
  { b.writeAll(handle, bytes) } -> std::same_as<WriteResult>;
  { b.closeDevice(handle) } -> std::same_as<bool>;
  // After a failed set-up step: true when this kind of line is not held
  // then, and was let go.
  { b.dropAfterFailedSetup(handle) } -> std::same_as<bool>;
};

} // namespace ptz
#endif
