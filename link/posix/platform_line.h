#pragma once
// The line the library drives on POSIX: a serial device or a network line.

#include "line_backend.h"
#include "posix_serial.h"

namespace ptz {
using PlatformLine = LineBackend<PosixSerial>;
} // namespace ptz
