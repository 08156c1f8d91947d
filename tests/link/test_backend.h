#pragma once
// A serial backend that records every step and fails the one it is told to.

#include "serial_backend.h"

#include <QString>
#include <QStringList>

struct TestBackend {
  QString failStep;     // "open", "line", "queues", "timeouts", "dtr+", "dtr-", "write" or "close"
  bool network = false; // a line not held after a failed set-up
  int goneBelow = 0;    // writes to handles below this find the device gone
  QStringList calls;
  QString openedPath;
  int held = 0; // devices open right now
  int nextHandle = 3;

  bool step(const QString &name) {
    calls << name;
    return name != failStep;
  }

  int openDevice(const char *path) {
    openedPath = QString::fromLocal8Bit(path);
    if (!step("open")) return -1;
    ++held;
    return nextHandle++;
  }
  bool applyLineSettings(int) { return step("line"); }
  bool setQueues(int) { return step("queues"); }
  bool setTimeouts(int) { return step("timeouts"); }
  bool raiseDtr(int) { return step("dtr+"); }
  bool lowerDtr(int) { return step("dtr-"); }
  ptz::WriteResult writeAll(int handle, std::span<const std::byte>) {
    if (!step("write")) return ptz::WriteResult::Failed;
    return handle < goneBelow ? ptz::WriteResult::DeviceGone : ptz::WriteResult::Written;
  }
  bool closeDevice(int) {
    --held; // a failed close still gives the descriptor up
    return step("close");
  }
  bool dropAfterFailedSetup(int) {
    if (!network) return false;
    --held;
    calls << "drop";
    return true;
  }
  // The device goes away: what is open now is gone, a new open finds it again.
  void unplug() { goneBelow = nextHandle; }
};
static_assert(ptz::SerialBackend<TestBackend>);
