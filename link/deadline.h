#pragma once
// Waiting on a descriptor against a deadline on the monotonic clock.

namespace ptz {

long long monotonicNs();

// Waits until `fd` shows one of `events` (poll(2) flags; a hang-up or an
// error also ends the wait) or the deadline passes; false once it has passed.
bool waitUntil(int fd, short events, long long deadlineNs);

} // namespace ptz
