#pragma once
// A thread nobody joins, and a one-shot signal from it that another thread
// waits for by a deadline: a pipe and pthreads.

#include "deadline.h"
#include "thread_start.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <utility>

namespace ptz {

class Wakeup {
public:
  bool open() { return ::pipe2(fds_, O_CLOEXEC) == 0; }
  void raise() {
    const char byte = 1;
    (void)!::write(fds_[1], &byte, 1);
  }
  // False once the deadline has passed without the signal.
  bool waitUntil(long long deadlineNs) { return ptz::waitUntil(fds_[0], POLLIN, deadlineNs); }
  void close() {
    for (int &fd : fds_)
      if (fd >= 0) ::close(std::exchange(fd, -1));
  }

private:
  int fds_[2] = {-1, -1};
};

// Runs `run(argument)` in a detached thread; false when none can be made.
inline bool startDetached(void (*run)(void *), void *argument) {
  ThreadStart *start = packStart(run, argument);
  if (!start) return false;
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) {
    std::free(start);
    return false;
  }
  ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const auto entry = [](void *given) -> void * {
    runStart(given);
    return nullptr;
  };
  const bool started = ::pthread_create(&thread, &attributes, entry, start) == 0;
  ::pthread_attr_destroy(&attributes);
  if (!started) std::free(start);
  return started;
}

} // namespace ptz
