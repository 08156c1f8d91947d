#pragma once
// Why a port cannot be opened or written, in words an operator can act on.
// The library reports only success or failure; after a failure the panel
// asks here, which looks at the device or tries the server again the way the
// library opens it.

#include <cstdint>
#include <string>

namespace ptz {

// The reason the device at `path` cannot be opened as a serial line now:
// "no such device", "permission denied ...", "held by another program",
// "not a serial device", or the system's own words for anything else; for a
// network line, a malformed address, or what went wrong when a new
// connection tried to open it (the name, the connect, the server's answer
// to the line settings). A network line is tried for up to its time-out.
std::string openFailureReason(const char *path);

// What can be told of the line at `path` without opening it: whether a
// device exists, is a character device this user may write and is not held
// by another program, or whether a network address is well formed (a server
// is not tried).
struct LineLook {
  bool usable = false;
  std::string words; // "a character device you can open", "no such device", ...
};
LineLook lookAtLine(const char *path);

// One line naming the port, its device and why it cannot be opened.
std::string describeOpenFailure(std::uint32_t port);

// The reason a frame did not reach the line at `path` just now, from what
// can be seen without touching the line the library holds.
std::string sendFailureReason(const char *path);

// One line naming the port, its device and why frames do not reach it.
std::string describeSendFailure(std::uint32_t port);

} // namespace ptz
