#pragma once
// ptzport: the one serial port through which the panel talks to its cameras.
//
// Three calls, C linkage, 32-bit integer results (0 success, -1 failure); they
// raise nothing, print nothing and log nothing. The port is opened for writing
// only (on Windows read and write, unshared) at 19200 baud, 8 data bits, no
// parity, one stop bit, no flow control.
// Port n (1 to 4) is the device named by the environment variable
// PTZPORT_COM<n> when it is set and not empty, else /dev/ttyS<n-1> (on
// Windows, \\.\COM<n>).

#include <stdint.h>

#if defined(PTZPORT_BUILDING) && defined(_WIN32)
#define PTZPORT_EXPORT __declspec(dllexport) // and nothing else of the DLL is exported
#elif defined(PTZPORT_BUILDING)
#define PTZPORT_EXPORT __attribute__((visibility("default")))
#else
#define PTZPORT_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Opens port 1 to 4 with the line settings above and pulses DTR once.
// A port opened earlier is closed first. A network line the server did not
// agree to (unreachable, busy, other settings) is not held: sends then fail.
PTZPORT_EXPORT int32_t ptzportOpen(uint32_t port);

// Writes length bytes of buffer; 0 only when every byte was written within the
// 10 ms write time-out, whatever the device or the server does. A length of 0
// gives 0. The buffer is read only during the call. A device found gone (an
// adapter unplugged and plugged back) is reopened at once; a network line
// reconnects over later sends. Bytes that went out are never sent twice.
PTZPORT_EXPORT int32_t ptzportSend(const void *buffer, uint32_t length);

// Closes the port, a network line once the server has read every byte sent
// (within its time-out); -1 when no port is open.
PTZPORT_EXPORT int32_t ptzportClose(void);

#ifdef __cplusplus
}
#endif
