/*
 * Runs a periodic timer on a CLOCK_MONOTONIC timerfd, or on a QTimer when none can be made. arm
 * sets or clears the timerfd and drains it; the socket notifier calls onReadable, which emits
 * timeout. enabled_ decides whether a tick counts.
 */
#include "timer.h"

#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
// For example, 1500 ms gives 1 s and 500,000,000 ns.
timespec duration(int ms) { return {ms / 1000, (ms % 1000) * 1'000'000L}; }
} // namespace

Timer::Timer(int intervalMs, bool enabled, QObject *parent) : QObject(parent), intervalMs_(intervalMs) {
  // Non-blocking, so the draining reads in arm and onReadable return at once when nothing is due.
  fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ >= 0) {
    ready_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(ready_.get(), &QSocketNotifier::activated, this, &Timer::onReadable);
  } else {
    fallback_.setTimerType(Qt::PreciseTimer);
    fallback_.setInterval(intervalMs);
    connect(&fallback_, &QTimer::timeout, this, [this] { emit timeout(this); });
  }
  // enabled_ starts false, so only a true here arms the timer.
  setEnabled(enabled);
}

Timer::~Timer() {
  // The notifier goes before the descriptor it watches is closed.
  ready_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  arm(enabled);
}

void Timer::setInterval(int intervalMs) {
  // Disarming first drops a pending tick and restarts the count from zero.
  arm(false);
  intervalMs_ = intervalMs;
  fallback_.setInterval(intervalMs);
  if (enabled_) arm(true);
}

int Timer::remainingTime() const {
  if (!enabled_) return -1;
  if (fd_ < 0) return fallback_.remainingTime();
  itimerspec left{};
  ::timerfd_gettime(fd_, &left);
  // Rounds up to whole milliseconds: 1 ns left reads as 1 ms.
  return int((left.it_value.tv_sec * 1'000'000'000LL + left.it_value.tv_nsec + 999'999) / 1'000'000);
}

void Timer::arm(bool on) {
  if (fd_ < 0) {
    if (on)
      fallback_.start();
    else
      fallback_.stop();
    return;
  }
  // The first expiry and the period are both the interval; all zeros disarm.
  const itimerspec setting{on ? duration(intervalMs_) : timespec{}, on ? duration(intervalMs_) : timespec{}};
  ::timerfd_settime(fd_, 0, &setting, nullptr);
  if (!on) { // a tick that came due before the disarm is dropped
    std::uint64_t dropped = 0;
    (void)!::read(fd_, &dropped, sizeof dropped);
  }
}

void Timer::onReadable() {
  std::uint64_t expirations = 0;
  // Nothing to read: the tick was dropped after the loop saw it due.
  if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations || !enabled_) return;
  emit timeout(this); // once, however many intervals passed, as a QTimer does
}
