#pragma once
// A timer with an Enabled switch: enabling an enabled timer changes nothing,
// enabling a disabled one starts a full interval, disabling drops the pending
// tick.

#include <QObject>
#include <QTimer>

class Timer : public QObject {
  Q_OBJECT

public:
  Timer(int intervalMs, bool enabled, QObject *parent = nullptr);

  bool isEnabled() const { return timer_.isActive(); }
  void setEnabled(bool enabled);
  int interval() const { return timer_.interval(); }
  // Milliseconds to the next tick; -1 while disabled.
  int remainingTime() const { return timer_.remainingTime(); }
  // A running timer starts a full new interval.
  void setInterval(int intervalMs);

signals:
  void timeout(QObject *sender);

private:
  QTimer timer_;
};
