#pragma once
// The serial backend on Windows: a COM port through the Win32 serial calls,
// 19200 8N1 without flow control, and the write bounded by the port's own
// write time-out.

#include "serial_backend.h"

#include <cstddef>
#include <span>

namespace ptz {

class Win32Serial {
public:
  // Read and write access (wine refuses every serial control call on a
  // write-only handle), not shared: a port another program holds gives -1.
  int openDevice(const char *path);
  // A port whose settings failed stays held: later sends still reach it.
  bool dropAfterFailedSetup(int) { return false; }
  // The line settings, read back and compared; RTS and DTR low.
  bool applyLineSettings(int handle);
  bool setQueues(int handle);
  // Writes give up after the write time-out; reads never wait.
  bool setTimeouts(int handle);
  bool raiseDtr(int handle);
  bool lowerDtr(int handle);
  WriteResult writeAll(int handle, std::span<const std::byte> bytes);
  bool closeDevice(int handle);

private:
  // One port at a time: the handle the algorithm sees is 0, this is the
  // system's.
  void *port_ = nullptr;
};

} // namespace ptz
