#pragma once
// ptzport: the one serial port through which the panel talks to its cameras.
//
// Three calls, C linkage, 32-bit integer results (0 success, -1 failure); they
// raise nothing, print nothing and log nothing. The port is opened for writing
// only at 19200 baud, 8 data bits, no parity, one stop bit, no flow control.
// Port n (1 to 4) is the device named by the environment variable
// PTZPORT_COM<n> when it is set and not empty, else /dev/ttyS<n-1>.

#include <stdint.h>

#if defined(PTZPORT_BUILDING)
#define PTZPORT_EXPORT __attribute__((visibility("default")))
#else
#define PTZPORT_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Opens port 1 to 4 with the line settings above and pulses DTR once.
// A port opened earlier is closed first.
PTZPORT_EXPORT int32_t ptzportOpen(uint32_t port);

// Writes length bytes of buffer; 0 only when every byte was written within the
// 10 ms write time-out. A length of 0 gives 0. The buffer is read only during
// the call. After the device was found gone (an adapter unplugged), the next
// send first reopens the same device, once; a frame is never sent twice.
PTZPORT_EXPORT int32_t ptzportSend(const void *buffer, uint32_t length);

// Closes the port; -1 when no port is open.
PTZPORT_EXPORT int32_t ptzportClose(void);

#ifdef __cplusplus
}
#endif
