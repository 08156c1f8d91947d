#include "posix_serial.h"

#include "deadline.h"
#include "line_settings.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ptz {
namespace {

constexpr speed_t kBaud = termiosSpeed(kBaudRate);
constexpr tcflag_t kCharacterSize = termiosCharacterSize(kDataBits);
static_assert(kBaud != B0 && kCharacterSize != 0, "a line setting termios cannot express");

// Sets or clears modem lines. A device without modem lines at all (every
// pseudo-terminal) rejects the request; it has no line to drive, so that
// counts as done.
bool driveModemLines(int fd, unsigned long request, int lines) {
  if (::ioctl(fd, request, &lines) == 0) return true;
  return errno == ENOTTY || errno == EINVAL;
}

} // namespace

int PosixSerial::openDevice(const char *path) {
  const int fd = ::open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // A serial line is a character device. Anything else (a regular file, a
  // FIFO) is never held, so no frame is ever written into it.
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  // Keeps later opens by other users out; a device that is no terminal fails
  // the line settings instead.
  (void)::ioctl(fd, TIOCEXCL);
  return fd;
}

bool PosixSerial::applyLineSettings(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return false;
  ::cfmakeraw(&settings); // no translation of any byte, in or out
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  settings.c_cflag |= kCharacterSize | CLOCAL | CREAD;
  if (::cfsetispeed(&settings, kBaud) != 0 || ::cfsetospeed(&settings, kBaud) != 0) return false;
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) return false;

  // tcsetattr succeeds when any part applies: check that all of it did.
  termios applied{};
  if (::tcgetattr(fd, &applied) != 0) return false;
  constexpr tcflag_t kFrameBits = CSIZE | PARENB | CSTOPB | CRTSCTS;
  if ((applied.c_cflag & kFrameBits) != (settings.c_cflag & kFrameBits)) return false;
  if (::cfgetospeed(&applied) != kBaud) return false;

  return driveModemLines(fd, TIOCMBIC, TIOCM_RTS | TIOCM_DTR);
}

bool PosixSerial::raiseDtr(int fd) { return driveModemLines(fd, TIOCMBIS, TIOCM_DTR); }

bool PosixSerial::lowerDtr(int fd) { return driveModemLines(fd, TIOCMBIC, TIOCM_DTR); }

WriteResult PosixSerial::writeAll(int fd, std::span<const std::byte> bytes) {
  const long long deadline = monotonicNs() + kWriteTimeoutNs;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EIO || errno == ENXIO || errno == ENODEV)) return WriteResult::DeviceGone;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return WriteResult::Failed;
    if (!waitUntil(fd, POLLOUT, deadline)) return WriteResult::Failed;
  }
  return WriteResult::Written;
}

bool PosixSerial::closeDevice(int fd) { return ::close(fd) == 0; }

} // namespace ptz
