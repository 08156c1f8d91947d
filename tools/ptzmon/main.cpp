// ptzmon: shows every frame on a camera line, decoded.
//
//   ptzmon [--json] [--summary] DEVICE     a serial device (read at 19200 8N1 raw),
//                                          a file, a pipe, or - for standard input
//   ptzmon [--json] [--summary] socket://HOST:PORT | rfc2217://HOST:PORT
//                                          a network line of a serial device server; TCP
//                                          has no read-only client, so the monitor is then
//                                          the line's only client
//   ptzmon [--json] [--summary] --virtual [--link PATH]
//                                          a new pseudo-terminal: its slave's path is
//                                          printed first (and linked from PATH); the
//                                          panel writes to it, the monitor reads the master
//
// Ends at the end of the input, or on SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
// SIGUSR1, SIGUSR2 or SIGALRM; each removes the link.

#include "deadline.h"
#include "frame_splitter.h"
#include "line_settings.h"
#include "line_url.h"
#include "network_line.h"
#include "options.h"
#include "posix_serial.h"
#include "report.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char kUsage[] = "usage: ptzmon [--json] [--summary] DEVICE|-\n"
                          "       ptzmon [--json] [--summary] socket://HOST:PORT|rfc2217://HOST:PORT\n"
                          "         (on a network line the monitor is the line's only client:\n"
                          "          TCP has no read-only listener)\n"
                          "       ptzmon [--json] [--summary] --virtual [--link PATH]\n"
                          "       ptzmon --help\n";

// --help: the usage and what each option does.
constexpr char kHelp[] = "\n"
                         "Shows each command frame that goes over a camera line: its time, the time since\n"
                         "the previous frame, the camera address, the command in words and its raw\n"
                         "characters. The line is read at 19200 8N1 and never written.\n"
                         "\n"
                         "  DEVICE         a serial device to listen on, read-only; - reads standard input\n"
                         "  socket://HOST:PORT, rfc2217://HOST:PORT\n"
                         "                 a serial device server's line, raw or RFC 2217\n"
                         "  --json         one JSON object per line\n"
                         "  --summary      at the end, the number of frames per camera and command\n"
                         "  --virtual      a new pseudo-terminal as the line; its path is printed first\n"
                         "  --link PATH    with --virtual: a symbolic link to the pseudo-terminal, replaced\n"
                         "                 if it is an old link, never if it is a file; removed at the end\n"
                         "  --help         print this help and exit\n"
                         "\n"
                         "Exit status: 0 at the end of the input or on a signal; 1 when the line cannot\n"
                         "be opened; 2 for a command line it cannot take.\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// A terminal is read raw at the line's settings; files and pipes as they are.
void setLineSettings(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return;
  ::cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  ::cfsetispeed(&settings, ptz::termiosSpeed(ptz::kBaudRate));
  ::cfsetospeed(&settings, ptz::termiosSpeed(ptz::kBaudRate));
  ::tcsetattr(fd, TCSANOW, &settings);
}

// The master of a new pseudo-terminal; `slave` keeps its slave open so that
// the master never reads as hung up between two users of the line.
int openVirtualLine(std::string &slavePath, int &slave) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  slavePath = ::ptsname(master);
  slave = ::open(slavePath.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  setLineSettings(slave);
  return master;
}

} // namespace

int main(int argc, char **argv) {
  ptzmon::Options options;
  if (!ptzmon::parseOptions(argc, argv, options)) return usage();
  if (options.help) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }

  // The signals that would end the process arrive as readable data instead,
  // so the loop ends in order and the link goes.
  sigset_t stops;
  sigemptyset(&stops);
  for (const int stop : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM}) sigaddset(&stops, stop);
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  const int signals = ::signalfd(-1, &stops, SFD_CLOEXEC);

  int input = -1;
  int keeper = -1;
  ptz::NetworkLine network;
  ptz::LineUrl url;
  const ptz::UrlParse named =
      options.device.empty() ? ptz::UrlParse::NotAUrl : ptz::parseLineUrl(options.device.c_str(), url);
  if (named == ptz::UrlParse::Malformed) {
    std::fprintf(stderr, "ptzmon: %s: not a valid socket:// or rfc2217:// address\n", options.device.c_str());
    return 1;
  }
  if (named == ptz::UrlParse::Parsed) {
    if (!network.open(url) || !network.applyLineSettings()) {
      std::fprintf(stderr, "ptzmon: %s: %s\n", options.device.c_str(), network.failure());
      return 1;
    }
    input = network.handle();
    std::fprintf(stderr, "ptzmon: watching %s as the line's only client\n", options.device.c_str());
  } else if (options.virtualLine) {
    std::string slavePath;
    input = openVirtualLine(slavePath, keeper);
    if (input < 0) {
      std::perror("ptzmon: pseudo-terminal");
      return 1;
    }
    if (!options.link.empty()) {
      // Replaces an old link, never a file.
      struct stat existing {};
      if (::lstat(options.link.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
        std::fprintf(stderr, "ptzmon: %s exists and is not a link\n", options.link.c_str());
        return 1;
      }
      ::unlink(options.link.c_str());
      if (::symlink(slavePath.c_str(), options.link.c_str()) != 0) {
        std::perror("ptzmon: --link");
        return 1;
      }
    }
    std::printf("%s\n", slavePath.c_str());
  } else {
    input = options.device == "-" ? STDIN_FILENO : ::open(options.device.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (input >= 0 && ::fstat(input, &status) == 0 && S_ISDIR(status.st_mode)) {
      ::close(input);
      input = -1;
      errno = EISDIR;
    }
    if (input < 0) {
      std::fprintf(stderr, "ptzmon: %s: %s\n", options.device.c_str(), std::strerror(errno));
      return 1;
    }
    if (::isatty(input)) setLineSettings(input);
  }
  std::fflush(stdout);

  ptzmon::FrameSplitter splitter;
  ptzmon::Report report(options.json);
  const auto start = std::chrono::steady_clock::now();
  const auto print = [&](const ptzmon::Piece &piece) {
    const double atMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\n", report.line(piece, atMs).c_str());
    std::fflush(stdout);
  };

  pollfd watch[2] = {{input, POLLIN, 0}, {signals, POLLIN, 0}};
  for (;;) {
    if (::poll(watch, 2, -1) < 0 && errno != EINTR) break;
    if (watch[1].revents & POLLIN) break;
    if (!(watch[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    std::uint8_t bytes[4096];
    if (named == ptz::UrlParse::Parsed) { // Telnet commands left out
      const long n = network.receive(bytes, sizeof bytes, ptz::monotonicNs() + ptz::kWriteTimeoutNs);
      if (n == ptz::NetworkLine::kClosed) break;
      if (n > 0) splitter.feed({bytes, static_cast<std::size_t>(n)}, print);
      continue;
    }
    const ssize_t n = ::read(input, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break; // end of the input, or the line is gone
    splitter.feed({bytes, static_cast<std::size_t>(n)}, print);
  }
  splitter.finish(print);
  if (options.summary) std::fputs(report.summary().c_str(), stdout);
  if (!options.link.empty()) ::unlink(options.link.c_str());
  if (keeper >= 0) ::close(keeper);
  return 0;
}
