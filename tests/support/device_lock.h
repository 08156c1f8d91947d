#pragma once
// Exclusive use of a device as another process sees it (flock).

#include <QByteArray>

#include <sys/types.h>

// Another process that opens `path` and holds an exclusive flock on it until
// the object ends.
class LockHolder {
public:
  explicit LockHolder(const QByteArray &path);
  ~LockHolder();
  LockHolder(const LockHolder &) = delete;
  LockHolder &operator=(const LockHolder &) = delete;
  bool locked() const { return locked_; }

private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool locked_ = false;
};

// What another process finds when it tries to lock `path` right now.
enum class LockState { Free, Held, CannotOpen };
LockState lockStateFor(const QByteArray &path);
