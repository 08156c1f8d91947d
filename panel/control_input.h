#pragma once
// Other programs steering the panel, through the operator's actions: a Unix
// stream socket in the user's private control folder, and, when asked for, a
// TCP port on the loopback addresses only. One command a line, one reply a
// command (remote/command.h); "watch" adds event lines.
//
// A hold pressed by a connection ends when the connection closes, as a
// mouse hold ends when the mouse leaves; "hold NAME MS" ends by itself
// instead, for clients that do not stay. Bad input gets an error and nothing
// else; a line over 1 KiB, bytes of an HTTP request, or more than 16
// connections end the connection. Nothing a client sends reaches a file.

#include "control_settings.h"
#include "port_line.h"

#include <QLocalServer>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <memory>

class QIODevice;
class SpeedButton;
class TfmZodo;
class ControlSession;

class ControlInput : public QObject {
  Q_OBJECT

public:
  inline static constexpr int kMaxConnections = 16;

  // Listens on the socket `name` in the control folder and, with a port in
  // `settings`, on that TCP port of the loopback. What cannot be had (the
  // folder, the name in use by another panel, the port) is said on standard
  // error, and the panel runs without it.
  ControlInput(TfmZodo &window, const PortLine &line, const QString &name, const remote::ControlSettings &settings,
               QObject *parent = nullptr);
  ~ControlInput() override;

  // The socket's path; empty when there is none.
  QString socketPath() const { return socketPath_; }

private:
  friend class ControlSession;
  void listenOnSocket(const QString &name);
  void listenOnPort(int port);
  void accept(QIODevice *connection, bool tcp);
  void ended(ControlSession *session);
  // A line to every connection that asked to watch.
  void tell(const QByteArray &event);
  // A hold that ends by itself after `ms`.
  void holdFor(SpeedButton *control, int ms);

  TfmZodo &window_;
  const PortLine &line_;
  remote::ControlSettings settings_;
  QString socketPath_;
  QLocalServer local_;
  QTcpServer tcp4_, tcp6_;
  QList<ControlSession *> sessions_;
  SpeedButton *timedHold_ = nullptr;
  QTimer holdTimer_;
};
