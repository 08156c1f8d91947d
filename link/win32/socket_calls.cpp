/*
 * Winsock calls behind a nonblocking TCP line. startSockets must succeed before connectTo, which
 * starts a connect that may still be in progress when it returns. The caller then waits with
 * waitUntil for Wait::Writable and reads the outcome with connectError. Failures leave their code
 * for lastError, which the classifiers and describe turn into decisions and text. Every wait is
 * measured against monotonicNs, so a deadline holds across retries.
 */
#include "socket_calls.h"

#include "deadline.h"

namespace ptz::net {

bool startSockets() {
  // A function-local static: WSAStartup runs once per process and its result is kept, so a failed
  // start is never retried.
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

Socket connectTo(const sockaddr *address, socklen_t length) {
  const Socket socket = ::socket(address->sa_family, SOCK_STREAM, IPPROTO_TCP);
  if (socket == kNoSocket) return kNoSocket;
  u_long nonBlocking = 1;
  const BOOL on = TRUE;
  (void)::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0); // no child inherits it
  // Nonblocking is set before connect, so connect returns at once; WSAEWOULDBLOCK means the
  // connection is still under way and the socket is handed back.
  if (::ioctlsocket(socket, static_cast<long>(FIONBIO), &nonBlocking) == 0) {
    (void)::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&on), sizeof on);
    if (::connect(socket, address, length) == 0 || ::WSAGetLastError() == WSAEWOULDBLOCK) return socket;
  }
  // The error is taken before closesocket, which may set its own, and put back so that lastError
  // reports why the connect failed.
  const int error = ::WSAGetLastError();
  ::closesocket(socket);
  ::WSASetLastError(error);
  return kNoSocket;
}

int connectError(Socket socket) {
  int error = 0;
  int length = sizeof error;
  // SO_ERROR is 0 once the connection stands. When getsockopt itself fails, its own error is
  // returned in place of the connect's.
  return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &length) == 0
             ? error
             : ::WSAGetLastError();
}

long sendSome(Socket socket, const void *bytes, std::size_t size) {
  return ::send(socket, static_cast<const char *>(bytes), static_cast<int>(size), 0);
}

long receiveSome(Socket socket, void *bytes, std::size_t size) {
  return ::recv(socket, static_cast<char *>(bytes), static_cast<int>(size), 0);
}

int lastError() { return ::WSAGetLastError(); }

bool wouldBlock(int error) { return error == WSAEWOULDBLOCK; }
bool interrupted(int error) { return error == WSAEINTR; }
bool connectionGone(int error) {
  return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENOTCONN || error == WSAETIMEDOUT ||
         error == WSAESHUTDOWN || error == WSAENETRESET;
}
bool refused(int error) { return error == WSAECONNREFUSED; }

const char *describe(int error) {
  switch (error) {
  case WSAENETUNREACH:
  case WSAEHOSTUNREACH:
    return "no route to the server";
  case WSAEADDRNOTAVAIL:
    return "the address cannot be reached";
  case WSAENOBUFS:
    return "out of socket buffers";
  default:
    return connectionGone(error) ? "the connection was lost" : "a network error";
  }
}

namespace {

short eventsOf(Wait what) { return what == Wait::Readable ? POLLRDNORM : POLLWRNORM; }

} // namespace

bool waitUntil(Socket socket, Wait what, long long deadlineNs) {
  // A poll that times out with nothing ready loops to recompute what is left, and returns false
  // once the deadline has passed.
  for (;;) {
    const long long left = deadlineNs - monotonicNs();
    if (left <= 0) return false;
    WSAPOLLFD watch{socket, eventsOf(what), 0};
    // Whole milliseconds, rounded up: never back before the deadline.
    const int ready = ::WSAPoll(&watch, 1, static_cast<INT>((left + 999'999) / 1'000'000));
    if (ready > 0) return true;
    // An interrupted poll is retried. Any other poll error ends the wait as false, the same answer
    // as a deadline that passed.
    if (ready < 0 && !interrupted(::WSAGetLastError())) return false;
  }
}

bool readyNow(Socket socket, Wait what) {
  WSAPOLLFD watch{socket, eventsOf(what), 0};
  return ::WSAPoll(&watch, 1, 0) > 0;
}

bool peerEnded(Socket socket) {
  WSAPOLLFD watch{socket, POLLRDNORM, 0};
  // Hang-up or error is reported in revents even though only POLLRDNORM was asked for; data
  // waiting alone does not count as an ended peer.
  return ::WSAPoll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR)) != 0;
}

// Only sending ends: the peer sees the end of the stream, while this side can still receive.
void shutdownSending(Socket socket) { ::shutdown(socket, SD_SEND); }

bool closeSocket(Socket socket) { return ::closesocket(socket) == 0; }

} // namespace ptz::net
