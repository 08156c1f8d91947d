#pragma once
// The line the library drives on Windows: a COM port. A socket:// or
// rfc2217:// name opens nothing yet: network lines are not built for
// Windows.

#include "line_url.h"
#include "win32_serial.h"

namespace ptz {

class PlatformLine : public Win32Serial {
public:
  int openDevice(const char *name) {
    LineUrl url;
    return parseLineUrl(name, url) == UrlParse::NotAUrl ? Win32Serial::openDevice(name) : -1;
  }
};

} // namespace ptz
