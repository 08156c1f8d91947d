/*
 * Opens a name as a serial device, or as a network line when it parses as a URL; a malformed URL
 * gives -1.
 */
#include "line_backend.h"

namespace ptz {

int LineBackend::openDevice(const char *name) {
  LineUrl url;
  switch (parseLineUrl(name, url)) {
  case UrlParse::NotAUrl:
    network_ = false;
    return serial_.openDevice(name);
  case UrlParse::Parsed:
    network_ = true;
    return line_.open(url) ? line_.handle() : -1;
  case UrlParse::Malformed:
    break;
  }
  return -1;
}

} // namespace ptz
