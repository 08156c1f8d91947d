#pragma once
// Finding the addresses of a server by a deadline. A name whose lookup has
// not answered by then counts as not found; the lookup goes on in a thread
// of its own and its late answer is dropped, so a silent resolver can hold
// no caller past its deadline.

#include "socket_types.h"

namespace ptz {

enum class LookupResult { Found, NotFound, TimedOut };

// The TCP addresses of `host` (a name or a numeric address) and `port`, into
// `found` (free with freeaddrinfo) when Found.
LookupResult lookUp(const char *host, const char *port, long long deadlineNs, addrinfo **found);

} // namespace ptz
