/*
 * Opens a pseudo-terminal master, unlocks it, records the slave path, keeps a read-only slave
 * descriptor open, and makes the master nonblocking. read alternates poll and read until it has
 * the count or the deadline passes. readAvailable is read with a count that is not reached, so it
 * returns after its timeout, and readNow drains without waiting. After closeMaster, master_ is -1,
 * which every read checks first.
 */
#include "pty_pair.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
  // O_NOCTTY keeps the test process from taking the terminal as its controlling terminal.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    closeMaster();
    return;
  }
  slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
  // Without a slave open the master reads EIO; keep one that is never used.
  slaveKeeper_ = ::open(::ptsname(master_), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
  closeMaster();
  if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
}

QByteArray PtyPair::read(int count, int timeoutMs) {
  QByteArray data;
  QElapsedTimer clock;
  clock.start();
  while (data.size() < count && master_ >= 0) {
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) break;
    pollfd watch{master_, POLLIN, 0};
    // A poll timeout or interruption just loops; the deadline check at the top ends the wait.
    if (::poll(&watch, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::read(master_, chunk, sizeof chunk);
    if (n > 0) data.append(chunk, n);
  }
  return data;
}

QByteArray PtyPair::readAvailable(int timeoutMs) { return read(1 << 30, timeoutMs); }

QByteArray PtyPair::readNow() {
  QByteArray data;
  char chunk[4096];
  ssize_t n = 0;
  while (master_ >= 0 && (n = ::read(master_, chunk, sizeof chunk)) > 0) data.append(chunk, n);
  return data;
}

void PtyPair::closeMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}
