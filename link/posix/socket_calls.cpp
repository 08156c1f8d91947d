/*
 * Provides the POSIX form of the platform socket calls: a socket is a descriptor, errors are errno
 * values, and waits use poll. A connect is begun without blocking. The caller then waits for the
 * socket to become writable and reads the outcome with connectError. Sends and receives never
 * block, and a send never raises SIGPIPE.
 */
#include "socket_calls.h"

#include "deadline.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

namespace ptz::net {

// POSIX needs no set-up before the first socket.
bool startSockets() { return true; }

Socket connectTo(const sockaddr *address, socklen_t length) {
  // The family comes from the address itself, so IPv4 and IPv6 addresses both work.
  const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return kNoSocket;
  const int on = 1;
  (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); // frames go out at once
  // EINPROGRESS means the connect goes on in the background, so the socket is handed back.
  if (::connect(fd, address, length) == 0 || errno == EINPROGRESS) return fd;
  // The errno is saved around close so that lastError still reports the connect's error.
  const int error = errno;
  ::close(fd);
  errno = error;
  return kNoSocket;
}

int connectError(Socket socket) {
  int error = 0;
  socklen_t length = sizeof error;
  // When getsockopt itself fails, its own errno is returned as the error.
  return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error : errno;
}

long sendSome(Socket socket, const void *bytes, std::size_t size) {
  return ::send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

long receiveSome(Socket socket, void *bytes, std::size_t size) { return ::recv(socket, bytes, size, MSG_DONTWAIT); }

int lastError() { return errno; }

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
bool interrupted(int error) { return error == EINTR; }
bool connectionGone(int error) {
  return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ETIMEDOUT;
}
bool refused(int error) { return error == ECONNREFUSED; }
const char *describe(int error) { return std::strerror(error); }

bool waitUntil(Socket socket, Wait what, long long deadlineNs) {
  return ptz::waitUntil(socket, what == Wait::Readable ? POLLIN : POLLOUT, deadlineNs);
}

bool readyNow(Socket socket, Wait what) {
  pollfd watch{socket, static_cast<short>(what == Wait::Readable ? POLLIN : POLLOUT), 0};
  return ::poll(&watch, 1, 0) > 0;
}

bool peerEnded(Socket socket) {
  // POLLRDHUP reports that the peer has shut down without reading queued data. POLLHUP and POLLERR
  // are reported even though they are not requested.
  pollfd watch{socket, POLLRDHUP, 0};
  return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void shutdownSending(Socket socket) { ::shutdown(socket, SHUT_WR); }

bool closeSocket(Socket socket) { return ::close(socket) == 0; }

} // namespace ptz::net
