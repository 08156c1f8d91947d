#pragma once
// Sockets on Windows: Winsock's SOCKET.

#include <winsock2.h>
#include <ws2tcpip.h>

namespace ptz::net {
using Socket = SOCKET;
inline constexpr Socket kNoSocket = INVALID_SOCKET;
} // namespace ptz::net
