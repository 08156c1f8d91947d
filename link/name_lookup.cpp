#include "name_lookup.h"

#include "detached_thread.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace ptz {
namespace {

addrinfo tcpHints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  return hints;
}

// One lookup, shared by the caller and the thread that runs it: whichever
// lets go last frees it.
struct Lookup {
  std::atomic<int> holders{2};
  std::atomic<bool> done{false};
  Wakeup answered; // raised by the thread once done, to wake the caller
  char host[256] = {};
  char port[8] = {};
  int status = EAI_AGAIN;
  addrinfo *found = nullptr;
};

void letGo(Lookup *lookup) {
  if (lookup->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (lookup->found) ::freeaddrinfo(lookup->found);
  lookup->answered.close();
  lookup->~Lookup();
  std::free(lookup);
}

void run(void *argument) {
  auto *lookup = static_cast<Lookup *>(argument);
  const addrinfo hints = tcpHints(0);
  lookup->status = ::getaddrinfo(lookup->host, lookup->port, &hints, &lookup->found);
  lookup->done.store(true, std::memory_order_release);
  lookup->answered.raise();
  letGo(lookup);
}

bool copy(char *to, std::size_t size, const char *from) {
  const std::size_t length = std::strlen(from);
  if (length >= size) return false;
  std::memcpy(to, from, length + 1);
  return true;
}

// Starts the lookup in a detached thread; none when no thread can be made.
Lookup *start(const char *host, const char *port) {
  void *memory = std::malloc(sizeof(Lookup));
  if (!memory) return nullptr;
  auto *lookup = new (memory) Lookup;
  const bool started = copy(lookup->host, sizeof lookup->host, host) && copy(lookup->port, sizeof lookup->port, port) &&
                       lookup->answered.open() && startDetached(run, lookup);
  if (!started) {
    lookup->holders.store(1);
    letGo(lookup);
    return nullptr;
  }
  return lookup;
}

} // namespace

LookupResult lookUp(const char *host, const char *port, long long deadlineNs, addrinfo **found) {
  *found = nullptr;
  // A numeric address needs no resolver.
  const addrinfo numeric = tcpHints(AI_NUMERICHOST | AI_NUMERICSERV);
  if (::getaddrinfo(host, port, &numeric, found) == 0) return LookupResult::Found;
  *found = nullptr;
  Lookup *lookup = start(host, port);
  if (!lookup) return LookupResult::NotFound;
  while (!lookup->done.load(std::memory_order_acquire)) {
    if (!lookup->answered.waitUntil(deadlineNs)) {
      letGo(lookup);
      return LookupResult::TimedOut;
    }
  }
  const LookupResult result = lookup->status == 0 ? LookupResult::Found : LookupResult::NotFound;
  *found = std::exchange(lookup->found, nullptr);
  letGo(lookup);
  return result;
}

} // namespace ptz
