#pragma once
// The frames that arrive at a pseudo-terminal's master, read while the event
// loop runs (the panel sends from its timers). Each frame reads as its camera
// address and command field, "05 28955"; bytes that are no frame as
// "malformed" and their hex.

#include "pty_pair.h"

#include <QStringList>

class FrameTap {
public:
  explicit FrameTap(PtyPair &line) : line_(line) {}

  // Runs the event loop until `count` frames have arrived or `timeoutMs` has
  // passed, and returns the frames that arrived.
  QStringList next(int count, int timeoutMs = 5000);
  // Runs the event loop for `ms` and returns every frame that arrived.
  QStringList during(int ms);
  // The frames until `count` have arrived, then any that follow within
  // `quietMs`: what the test expects to be exactly `count` frames.
  QStringList exactly(int count, int quietMs = 40);

private:
  QStringList take(int count);
  PtyPair &line_;
  QByteArray pending_;
};
