#pragma once
// A real ser2net in the foreground, without its system configuration, on a
// free loopback port, serving one device (the slave of a pseudo-terminal) to
// one client at a time, raw or with RFC 2217. Debian may run a system
// instance with its own configuration; this one never touches it.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class Ser2netServer {
public:
  enum class Mode { Raw, Rfc2217 };

  // Starts serving `device` at 9600 8N1; isRunning() tells whether it listens.
  Ser2netServer(Mode mode, const QString &device);
  ~Ser2netServer();
  Ser2netServer(const Ser2netServer &) = delete;
  Ser2netServer &operator=(const Ser2netServer &) = delete;

  bool isRunning() const { return pid_ > 0; }
  int port() const { return port_; }
  // "socket://127.0.0.1:PORT" or "rfc2217://127.0.0.1:PORT".
  QByteArray url() const;

  // Ends it as a crash would, and starts it again on the same port.
  void kill();
  bool restart();

private:
  bool start();

  Mode mode_;
  QString device_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// A free TCP port on the loopback address, as the system hands one out.
int freeLoopbackPort();
// Whether something listens on the loopback port now (IPv4).
bool listening(int port);
