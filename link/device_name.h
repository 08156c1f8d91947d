#pragma once
// Which device file stands for serial port n.

#include <cstdint>

namespace ptz {

inline constexpr std::uint32_t kFirstPort = 1;
inline constexpr std::uint32_t kLastPort = 4;

// The path of port 1 to 4: $PTZPORT_COM<n> when set and not empty, else
// /dev/ttyS<n-1> (on Windows, \\.\COM<n>). Holds its own storage; no
// allocation.
class DeviceName {
public:
  explicit DeviceName(std::uint32_t port);
  const char *path() const { return path_; }

private:
  char fallback_[16] = {};
  const char *path_ = fallback_;
};

} // namespace ptz
