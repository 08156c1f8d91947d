/*
 * Runs a private ser2net, given its whole configuration as -Y lines, on a loopback port picked in
 * advance, and waits until the kernel lists that port as listening. freeLoopbackPort binds port 0
 * to learn a number the system hands out, then closes the socket, so the port is only likely to be
 * free by the time ser2net binds it. kill and restart keep port_, so a restarted server answers at
 * the same url().
 */
#include "ser2net_server.h"

#include "quiet_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

} // namespace

// Returns 0 when bind or getsockname fails.
int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool listening(int port) {
  // From the kernel's table rather than by connecting, which would take the
  // server's one connection.
  QFile table("/proc/net/tcp");
  if (!table.open(QIODevice::ReadOnly)) return false;
  // The table gives the local address as the little-endian IPv4 address in hex, then the port in
  // four uppercase hex digits; port 2000 gives "0100007F:07D0".
  const QByteArray local = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
  for (const QByteArray &row : table.readAll().split('\n')) {
    const QList<QByteArray> fields = row.simplified().split(' ');
    // Column 1 is the local address and column 3 the state, where 0A means listening.
    if (fields.size() > 3 && fields[1] == local && fields[3] == "0A") return true;
  }
  return false;
}

Ser2netServer::Ser2netServer(Mode mode, const QString &device)
    : mode_(mode), device_(device), port_(freeLoopbackPort()) {
  start();
}

Ser2netServer::~Ser2netServer() { kill(); }

QByteArray Ser2netServer::url() const {
  return (mode_ == Mode::Raw ? "socket://127.0.0.1:" : "rfc2217://127.0.0.1:") + QByteArray::number(port_);
}

bool Ser2netServer::start() {
  // Rfc2217 mode puts telnet(rfc2217) in front of the TCP accepter; Raw mode leaves it plain.
  const QByteArray accepter = QByteArray("  accepter: ") + (mode_ == Mode::Raw ? "" : "telnet(rfc2217),") +
                              "tcp,127.0.0.1," + QByteArray::number(port_);
  const QByteArray connector = "  connector: serialdev," + device_.toLocal8Bit() + ",9600n81,local";
  // With one connection at most and kickolduser off, a second client is refused instead of taking
  // the line from the first.
  const QList<QByteArray> lines = {"connection: &line",     accepter, connector, "  options:", "    max-connections: 1",
                                   "    kickolduser: false"};
  // -n keeps ser2net in the foreground, so pid_ is the server itself, which waitpid and kill rely
  // on.
  QList<QByteArray> args = {"ser2net", "-n", "-u", "-P", "/dev/null"};
  for (const QByteArray &line : lines) args << "-Y" << line;
  pid_ = startQuietly(args);
  if (pid_ <= 0) return false;
  QElapsedTimer clock;
  clock.start();
  while (!listening(port_)) {
    // It gives up after 10 s or once the child has exited (waitpid reaps it); either way pid_
    // becomes -1 and isRunning() reports false.
    if (clock.elapsed() > 10000 || ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    QThread::msleep(10);
  }
  return true;
}

void Ser2netServer::kill() {
  // SIGKILL without a chance to clean up, then waitpid reaps the child so the port is released
  // before a restart.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool Ser2netServer::restart() {
  kill();
  return start();
}
