/*
 * Lets a test see a device path locked with flock by another process. LockHolder forks a child
 * that opens the path, tries a non-blocking exclusive flock, reports 'y' or 'n' through one pipe,
 * then blocks reading a second pipe. The destructor closes the parent's end of that pipe, which
 * ends the child and releases its lock. lockStateFor forks a child that tries the same lock and
 * exits 0 (free), 1 (held) or 2 (open failed).
 */
#include "device_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

LockHolder::LockHolder(const QByteArray &path) {
  int ready[2];
  if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(release_[1]); // so that the parent closing its end reads as the end
    const int fd = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char wait;
    (void)!::read(release_[0], &wait, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release_[0]);
  char ok = 'n';
  locked_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
  ::close(ready[0]);
}

LockHolder::~LockHolder() {
  ::close(release_[1]);
  // Waiting for the child means its lock is gone by the time the destructor returns.
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

LockState lockStateFor(const QByteArray &path) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) ::_exit(2);
    ::_exit(::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An abnormal exit of the child counts as CannotOpen.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return LockState::CannotOpen;
  return WEXITSTATUS(status) == 0 ? LockState::Free : LockState::Held;
}
