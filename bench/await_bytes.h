#pragma once
// Waiting, asleep, for a frame at a pseudo-terminal's master.

#include "pty_pair.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <poll.h>

// Waits for `bytes` bytes at the master; the time from `since` in µs, or -1
// when none came for 5 s.
inline double awaitBytes(PtyPair &line, int bytes, const QElapsedTimer &since) {
  QByteArray got;
  while (got.size() < bytes) {
    pollfd watch{line.masterFd(), POLLIN, 0};
    if (::poll(&watch, 1, 5000) <= 0) return -1;
    got += line.readNow();
  }
  return static_cast<double>(since.nsecsElapsed()) / 1000.0;
}
