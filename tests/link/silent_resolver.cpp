// Opens a network line named by a host name while the only resolver never
// answers, and prints "open RESULT MS". It runs in network and mount
// namespaces of its own: a loopback with a resolver that reads and never
// answers, and resolv.conf and nsswitch.conf of its own bound over the
// system's. Exits 77 where it cannot make them.

#include "ptzport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int cannot(const char *what) {
  std::printf("%s: %s\n", what, std::strerror(errno));
  return 77;
}

bool loopbackUp() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  const bool up =
      fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
      (request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP), ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
  if (fd >= 0) ::close(fd);
  return up;
}

// Binds a file with `text` over `target`.
bool bindOver(const char *target, const char *text) {
  char path[] = "/tmp/silent-resolver-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return false;
  const bool written = ::write(fd, text, std::strlen(text)) == static_cast<ssize_t>(std::strlen(text));
  ::close(fd);
  const bool bound = written && ::mount(path, target, nullptr, MS_BIND, nullptr) == 0;
  ::unlink(path);
  return bound;
}

} // namespace

int main() {
  if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) return cannot("unshare");
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return cannot("private mounts");
  if (!loopbackUp()) return cannot("loopback");
  if (!bindOver("/etc/resolv.conf", "nameserver 127.0.0.1\n")) return cannot("resolv.conf");
  if (!bindOver("/etc/nsswitch.conf", "hosts: dns\n")) return cannot("nsswitch.conf");
  const int resolver = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(53);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(resolver, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) return cannot("resolver");

  ::setenv("PTZPORT_COM1", "socket://camserver.invalid:4001?timeout=0.5", 1);
  const auto start = std::chrono::steady_clock::now();
  const int result = ptzportOpen(1);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::printf("open %d %lld\n", result, static_cast<long long>(took.count()));
  return 0;
}
