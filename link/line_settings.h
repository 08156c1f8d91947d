#pragma once
// The facts of the camera line, written once: every backend, the Telnet
// set-up and the monitor take them from here.

#include <cstddef>
#include <cstdint>

namespace ptz {

// 19200 baud, 8 data bits, no parity, one stop bit, no flow control.
inline constexpr std::uint32_t kBaudRate = 19200;
inline constexpr unsigned kDataBits = 8;

// A send gives up after this, whatever its length and whatever the peer does.
inline constexpr long long kWriteTimeoutNs = 10'000'000;

// What one read from a peer asks for; every buffer that answers a read is
// sized from it.
inline constexpr std::size_t kReadSize = 512;

} // namespace ptz
