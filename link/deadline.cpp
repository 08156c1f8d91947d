/*
 * Reads the monotonic clock in nanoseconds and waits on one descriptor with ppoll against an
 * absolute deadline, recomputing the time left after each interrupting signal.
 */
#include "deadline.h"

#include <cerrno>
#include <ctime>
#include <poll.h>

namespace ptz {

long long monotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

bool waitUntil(int fd, short events, long long deadlineNs) {
  for (;;) {
    const long long left = deadlineNs - monotonicNs();
    if (left <= 0) return false;
    // Splits the remaining nanoseconds for ppoll: 1'500'000'000 left gives 1 s and 500'000'000 ns.
    const timespec timeout{static_cast<time_t>(left / 1'000'000'000LL), static_cast<long>(left % 1'000'000'000LL)};
    pollfd watch{fd, events, 0};
    const int ready = ::ppoll(&watch, 1, &timeout, nullptr);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

} // namespace ptz
