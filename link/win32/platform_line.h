#pragma once
// The line the library drives on Windows: a COM port or a network line.

#include "line_backend.h"
#include "win32_serial.h"

namespace ptz {
using PlatformLine = LineBackend<Win32Serial>;
} // namespace ptz
