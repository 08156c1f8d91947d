#pragma once
// SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE and SIGALRM (a logout,
// kill, Ctrl+C, a closed pipe, a stray alarm) turned into a Qt signal,
// so that the panel shuts down in order: the window closes as if the operator
// had closed it, data.ini is saved and the port closed. The signal handler
// only writes a byte into a socket pair; everything else runs in the event
// loop.

#include <QObject>
#include <QSocketNotifier>

#include <memory>

class TerminationSignals : public QObject {
  Q_OBJECT

public:
  // Catches the signals from now on; one instance per process.
  explicit TerminationSignals(QObject *parent = nullptr);
  ~TerminationSignals() override;

signals:
  void received();

private:
  std::unique_ptr<QSocketNotifier> notifier_;
};
