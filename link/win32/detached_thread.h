#pragma once
// A thread nobody joins, and a one-shot signal from it that another thread
// waits for by a deadline: an event and a Win32 thread.

#include "deadline.h"
#include "thread_start.h"

#include <cstdlib>
#include <windows.h>

namespace ptz {

class Wakeup {
public:
  bool open() { return (event_ = ::CreateEventA(nullptr, TRUE, FALSE, nullptr)) != nullptr; }
  void raise() { ::SetEvent(event_); }
  // False once the deadline has passed without the signal.
  bool waitUntil(long long deadlineNs) {
    for (;;) {
      const long long left = deadlineNs - monotonicNs();
      if (left <= 0) return false;
      // Whole milliseconds, rounded up: never back before the deadline.
      if (::WaitForSingleObject(event_, static_cast<DWORD>((left + 999'999) / 1'000'000)) == WAIT_OBJECT_0) return true;
    }
  }
  void close() {
    if (event_) ::CloseHandle(event_);
    event_ = nullptr;
  }

private:
  HANDLE event_ = nullptr;
};

// Runs `run(argument)` in a detached thread; false when none can be made.
inline bool startDetached(void (*run)(void *), void *argument) {
  ThreadStart *start = packStart(run, argument);
  if (!start) return false;
  const LPTHREAD_START_ROUTINE entry = [](LPVOID given) -> DWORD {
    runStart(given);
    return 0;
  };
  const HANDLE thread = ::CreateThread(nullptr, 0, entry, start, 0, nullptr);
  if (!thread) {
    std::free(start);
    return false;
  }
  ::CloseHandle(thread); // detached: nobody waits for it
  return true;
}

} // namespace ptz
