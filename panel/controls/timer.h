#pragma once
// A timer with an Enabled switch: enabling an enabled timer changes nothing,
// enabling a disabled one starts a full interval, disabling drops the pending
// tick.
//
// It fires on time: a CLOCK_MONOTONIC timerfd watched by the event loop, so a
// 1 ms interval is not rounded up to the loop's whole milliseconds after work
// done before it sleeps (a repaint). Where no timerfd can be made, a QTimer.

#include "send_scheduler.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

class Timer : public QObject, public sched::TimerSwitch {
  Q_OBJECT

public:
  Timer(int intervalMs, bool enabled, QObject *parent = nullptr);
  ~Timer() override;

  bool isEnabled() const override { return enabled_; }
  void setEnabled(bool enabled) override;
  int interval() const { return intervalMs_; }
  // Milliseconds to the next tick; -1 while disabled.
  int remainingTime() const;
  // A running timer starts a full new interval.
  void setInterval(int intervalMs);

  // Whether this timer runs on a timerfd (else on a QTimer).
  bool onTimerFd() const { return fd_ >= 0; }

signals:
  void timeout(QObject *sender);

private:
  void arm(bool on);
  void onReadable();

  int intervalMs_;
  bool enabled_ = false;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> ready_;
  QTimer fallback_;
};
