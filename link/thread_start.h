#pragma once
// What a new thread runs, handed over in one allocation: the platforms'
// thread calls take a single pointer.

#include <cstdlib>

namespace ptz {

struct ThreadStart {
  void (*run)(void *);
  void *argument;
};

// The pair in memory the new thread owns; none when there is no memory.
inline ThreadStart *packStart(void (*run)(void *), void *argument) {
  auto *start = static_cast<ThreadStart *>(std::malloc(sizeof(ThreadStart)));
  if (start) *start = {run, argument};
  return start;
}

// In the new thread: frees the pair, then runs it.
inline void runStart(void *given) {
  const ThreadStart start = *static_cast<ThreadStart *>(given);
  std::free(given);
  start.run(start.argument);
}

} // namespace ptz
