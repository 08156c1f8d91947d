// The three exports of libptzport over a serial device or a network line.

#include "ptzport.h"

#include "platform_line.h"
#include "port_link.h"

namespace {
// Constant-initialised and trivially destructible: loading or unloading the
// library runs none of our code and opens or closes nothing.
constinit ptz::PortLink<ptz::PlatformLine> thePort;
} // namespace

extern "C" {

int32_t ptzportOpen(uint32_t port) { return thePort.open(port); }

int32_t ptzportSend(const void *buffer, uint32_t length) { return thePort.send(buffer, length); }

int32_t ptzportClose(void) { return thePort.close(); }
}
