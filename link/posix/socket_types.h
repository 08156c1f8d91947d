#pragma once
// Sockets on POSIX: a descriptor.

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace ptz::net {
using Socket = int;
inline constexpr Socket kNoSocket = -1;
} // namespace ptz::net
