#pragma once
// Why a port could not be opened, in words an operator can act on. The
// library reports only success or failure; after a failure the panel asks
// here, which tries the device again the way the library opens it.

#include <cstdint>
#include <string>

namespace ptz {

// The reason the device at `path` cannot be opened as a serial line now:
// "no such device", "permission denied ...", "held by another program",
// "not a serial device", or the system's own words for anything else; for a
// network line, a malformed address or a server that did not take the line.
std::string openFailureReason(const char *path);

// One line naming the port, its device and the reason.
std::string describeOpenFailure(std::uint32_t port);

} // namespace ptz
