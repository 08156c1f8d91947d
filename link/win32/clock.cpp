// The monotonic clock on Windows: the performance counter.

#include "deadline.h"

#include <windows.h>

namespace ptz {

long long monotonicNs() {
  static const long long frequency = [] {
    LARGE_INTEGER hertz;
    ::QueryPerformanceFrequency(&hertz);
    return hertz.QuadPart;
  }();
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  // Seconds and the rest apart: the product of the count and 10^9 would
  // overflow after a few days of uptime.
  return now.QuadPart / frequency * 1'000'000'000LL + now.QuadPart % frequency * 1'000'000'000LL / frequency;
}

} // namespace ptz
