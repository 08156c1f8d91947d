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
  const long long left = deadlineNs - monotonicNs();
  if (left <= 0) return false;
  const timespec timeout{static_cast<time_t>(left / 1'000'000'000LL), static_cast<long>(left % 1'000'000'000LL)};
  pollfd watch{fd, events, 0};
  return ::ppoll(&watch, 1, &timeout, nullptr) >= 0 || errno == EINTR;
}

} // namespace ptz
