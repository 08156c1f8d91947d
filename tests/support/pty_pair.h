#pragma once
// A pseudo-terminal pair standing in for a serial line: the code under test
// opens the slave by its path, the test reads what arrives at the master.

#include <QByteArray>
#include <QString>

class PtyPair {
public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair &) = delete;
  PtyPair &operator=(const PtyPair &) = delete;

  bool isValid() const { return master_ >= 0; }
  QString slavePath() const { return slavePath_; }
  int masterFd() const { return master_; }

  // Reads until `count` bytes have arrived or `timeoutMs` has passed.
  QByteArray read(int count, int timeoutMs = 2000);
  // Whatever arrives within `timeoutMs`.
  QByteArray readAvailable(int timeoutMs = 50);
  // Whatever is there now, without waiting.
  QByteArray readNow();
  // Closes the master: writes to the slave then fail with EIO.
  void closeMaster();

private:
  int master_ = -1;
  int slaveKeeper_ = -1; // keeps the line up while the code under test reopens it
  QString slavePath_;
};
