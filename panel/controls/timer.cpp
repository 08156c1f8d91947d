#include "timer.h"

Timer::Timer(int intervalMs, bool enabled, QObject *parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(intervalMs);
  connect(&timer_, &QTimer::timeout, this, [this] { emit timeout(this); });
  setEnabled(enabled);
}

void Timer::setEnabled(bool enabled) {
  if (enabled == timer_.isActive()) return;
  if (enabled)
    timer_.start();
  else
    timer_.stop();
}

void Timer::setInterval(int intervalMs) {
  const bool wasEnabled = isEnabled();
  timer_.stop();
  timer_.setInterval(intervalMs);
  if (wasEnabled) timer_.start();
}
