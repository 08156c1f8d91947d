/*
 * Builds the device path for serial port n from the PTZPORT_COM<n> environment variable when it is
 * set and not empty, else from the platform's default name.
 */
#include "device_name.h"

#include <cstdio>
#include <cstdlib>

namespace ptz {

DeviceName::DeviceName(std::uint32_t port) {
  char variable[16];
  std::snprintf(variable, sizeof variable, "PTZPORT_COM%u", port);
  if (const char *named = std::getenv(variable); named != nullptr && *named != '\0') {
    path_ = named;
    return;
  }
#ifdef _WIN32
  std::snprintf(fallback_, sizeof fallback_, "\\\\.\\COM%u", port);
#else
  // Port numbers start at 1 but ttyS numbering at 0: port 1 gives /dev/ttyS0.
  std::snprintf(fallback_, sizeof fallback_, "/dev/ttyS%u", port - 1);
#endif
}

} // namespace ptz
