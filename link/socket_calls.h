#pragma once
// The few socket calls a network line makes, the same on every platform:
// non-blocking TCP sockets, the error classes the line acts on, and waits
// against a deadline on the monotonic clock. One implementation per
// platform (posix/, win32/).

#include "socket_types.h"

#include <cstddef>

namespace ptz::net {

// Whatever the platform needs before its first socket (Winsock's start);
// false when sockets cannot be had.
bool startSockets();

// A non-blocking TCP socket without Nagle's delay, its connect begun;
// kNoSocket when it could not even begin (the error in lastError()).
Socket connectTo(const sockaddr *address, socklen_t length);
// The error of a connect that has ended: 0 once connected.
int connectError(Socket socket);

// Bytes sent or received (0 from receive: the peer closed), or -1 with the
// reason in lastError(). Neither waits; a send never raises a signal.
long sendSome(Socket socket, const void *bytes, std::size_t size);
long receiveSome(Socket socket, void *bytes, std::size_t size);
int lastError();

// The classes of error a line acts on.
bool wouldBlock(int error);
bool interrupted(int error);
bool connectionGone(int error); // reset, broken, no longer connected
bool refused(int error);
const char *describe(int error);

enum class Wait { Readable, Writable };
// Until the socket is ready (a hang-up or an error also ends the wait) or the
// deadline passes; false once it has passed.
bool waitUntil(Socket socket, Wait what, long long deadlineNs);
// Whether it is ready now, without waiting.
bool readyNow(Socket socket, Wait what);
// Whether the peer has ended its side (or the connection failed), seen
// without reading the data that may come before that end.
bool peerEnded(Socket socket);

void shutdownSending(Socket socket);
bool closeSocket(Socket socket);

} // namespace ptz::net
