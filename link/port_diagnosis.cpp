/*
 * Turns a failed open or send into words an operator can act on by looking at the device or
 * address again and keeping nothing. openFailureReason and lookAtLine first sort the path with
 * parseLineUrl. A malformed address ends there. A parsed address is either opened anew through a
 * fresh NetworkLine or only described, and only a plain path goes on to the device checks. The
 * open check repeats the library's open flags, its termios read and its exclusive flock, while
 * lookAtLine opens nothing and reads stat, access and /proc/locks. The describe functions put the
 * port number and its device path in front of either reason.
 */
#include "port_diagnosis.h"

#include "device_name.h"
#include "line_settings.h"
#include "line_url.h"
#include "network_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace ptz {
namespace {

// ENOENT, ENXIO and ENODEV all read as a missing device; any errno not listed falls back to
// strerror's words.
std::string openErrorReason(int error) {
  switch (error) {
  case ENOENT:
  case ENXIO:
  case ENODEV:
    return "no such device";
  case EACCES:
  case EPERM:
    return "permission denied (join the dialout group: sudo adduser $USER dialout, then log in again)";
  case EBUSY:
    return "held by another program";
  default:
    return std::strerror(error);
  }
}

// Whether this process itself holds the lock on the file at `path`: the
// library keeps, locked, a device whose line settings failed. The kernel
// lists the locks of each descriptor in /proc/self/fdinfo.
bool lockedHere(const char *path) {
  struct stat device {};
  if (::stat(path, &device) != 0) return false;
  DIR *fds = ::opendir("/proc/self/fd");
  if (!fds) return false;
  bool locked = false;
  while (const dirent *entry = ::readdir(fds)) {
    struct stat open {};
    // Skips "." and "..". Once a lock is found, the loop still drains readdir but does no more
    // work for each entry.
    if (locked || entry->d_name[0] == '.' || ::fstatat(::dirfd(fds), entry->d_name, &open, 0) != 0) continue;
    if (open.st_dev != device.st_dev || open.st_ino != device.st_ino) continue;
    // An fdinfo lock line starts with "lock:" and names the lock kind; FLOCK is the kind that
    // openDevice's flock leaves.
    std::ifstream info(std::string("/proc/self/fdinfo/") + entry->d_name);
    for (std::string line; !locked && std::getline(info, line);)
      locked = line.rfind("lock:", 0) == 0 && line.find("FLOCK") != std::string::npos;
  }
  ::closedir(fds);
  return locked;
}

// Opens the line anew, up to its line settings and no further (no DTR pulse
// reaches the cameras), and lets it go at once.
std::string networkOpenFailure(const LineUrl &url) {
  NetworkLine line;
  const bool opened = line.open(url) && line.applyLineSettings();
  // When both steps succeed now, the earlier failure is reported as passing; otherwise the line's
  // own failure words are used.
  std::string reason = opened ? "the server took the line when asked again: a passing failure" : line.failure();
  // Let go in either case, so the diagnosis keeps no connection.
  line.abandon();
  return reason;
}

// The process holding a lock on `file` (flock or a whole-file lock), from
// the kernel's list of locks; 0 when none does.
long lockHolder(const struct stat &file) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    char type[16] = {};
    long pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    // A line such as "1: FLOCK ADVISORY WRITE 1234 00:05:87 0 EOF" gives pid 1234, major 0, minor
    // 5 and inode 87. Lines with fewer than five fields are skipped. The type is read but never
    // compared, so any kind of lock on the file counts.
    if (std::sscanf(line.c_str(), "%*[^:]: %15s %*s %*s %ld %x:%x:%lu", type, &pid, &major, &minor, &inode) != 5)
      continue;
    if (inode == file.st_ino && major == ::major(file.st_dev) && minor == ::minor(file.st_dev)) return pid;
  }
  return 0;
}

std::string describe(const char *what, std::uint32_t port, const std::string &reason) {
  const DeviceName device(port);
  return std::string(what) + " port " + std::to_string(port) + " (" + device.path() + "): " + reason;
}

} // namespace

std::string openFailureReason(const char *path) {
  LineUrl url;
  switch (parseLineUrl(path, url)) {
  case UrlParse::Malformed:
    return "not a valid socket://HOST:PORT or rfc2217://HOST:PORT address";
  case UrlParse::Parsed:
    return networkOpenFailure(url);
  case UrlParse::NotAUrl:
    break;
  }
  // The same flags as PosixSerial::openDevice, so an open that fails there fails here with the
  // same errno.
  const int fd = ::open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return openErrorReason(errno);
  // Used when both checks below pass, since the line settings are the step left to fail.
  std::string reason = "the device refused the line settings";
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0)
    reason = errno == ENOTTY || errno == EINVAL ? "not a serial device" : std::strerror(errno);
  else if (!lockedHere(path) && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
    reason = errno == EWOULDBLOCK ? "held by another program" : std::strerror(errno);
  ::close(fd);
  return reason;
}

LineLook lookAtLine(const char *path) {
  LineUrl url;
  switch (parseLineUrl(path, url)) {
  case UrlParse::Malformed:
    return {false, "not a valid socket://HOST:PORT or rfc2217://HOST:PORT address"};
  case UrlParse::Parsed:
    return {true, std::string("a network line to ") + url.host + " port " + url.port +
                      (url.scheme == LineScheme::Rfc2217 ? " (RFC 2217)" : " (raw)") + ", not tried"};
  case UrlParse::NotAUrl:
    break;
  }
  struct stat device {};
  if (::stat(path, &device) != 0) return {false, openErrorReason(errno)};
  if (!S_ISCHR(device.st_mode)) return {false, "not a serial device"};
  if (::access(path, W_OK) != 0) return {false, openErrorReason(errno)};
  if (const long holder = lockHolder(device))
    return {false, "held by another program (process " + std::to_string(holder) + ")"};
  return {true, "a character device you can open"};
}

std::string describeOpenFailure(std::uint32_t port) {
  return describe("cannot open", port, openFailureReason(DeviceName(port).path()));
}

std::string sendFailureReason(const char *path) {
  LineUrl url;
  // Any address, well formed or not, gets the network wording.
  if (parseLineUrl(path, url) != UrlParse::NotAUrl)
    return "the server does not take data, or the connection was lost (it is tried again at each send)";
  struct stat device {};
  // Only ENOENT is read as an unplug, since the device existed when the library opened it.
  if (::stat(path, &device) != 0) return errno == ENOENT ? "no such device (unplugged?)" : openErrorReason(errno);
  // Converts nanoseconds to whole milliseconds: for example, 10'000'000 ns prints as 10 ms.
  return "the device did not take the frame within " + std::to_string(kWriteTimeoutNs / 1'000'000) + " ms";
}

std::string describeSendFailure(std::uint32_t port) {
  return describe("cannot send on", port, sendFailureReason(DeviceName(port).path()));
}

} // namespace ptz
