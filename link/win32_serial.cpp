#include "win32_serial.h"

#include "line_settings.h"

#include <windows.h>

namespace ptz {
namespace {

constexpr int kHandle = 0;
constexpr DWORD kQueueBytes = 4096;

HANDLE portOf(void *port) { return static_cast<HANDLE>(port); }

// Sets or clears a modem line. A device without modem lines rejects the
// request; it has no line to drive, so that counts as done.
bool driveModemLine(HANDLE port, DWORD function) {
  if (::EscapeCommFunction(port, function)) return true;
  const DWORD error = ::GetLastError();
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

// The errors of a write that say the port itself is gone (an adapter
// unplugged), not that it was slow.
bool portGone(DWORD error) {
  switch (error) {
  case ERROR_BAD_COMMAND:
  case ERROR_DEVICE_NOT_CONNECTED:
  case ERROR_DEV_NOT_EXIST:
  case ERROR_FILE_NOT_FOUND:
  case ERROR_INVALID_HANDLE:
    return true;
  default:
    return false;
  }
}

} // namespace

int Win32Serial::openDevice(const char *path) {
  const HANDLE port = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (port == INVALID_HANDLE_VALUE) return -1;
  // A serial line is a character device; a disk file or a pipe is never held.
  if (::GetFileType(port) != FILE_TYPE_CHAR) {
    ::CloseHandle(port);
    return -1;
  }
  port_ = port;
  return kHandle;
}

bool Win32Serial::applyLineSettings(int) {
  DCB settings{};
  settings.DCBlength = sizeof settings;
  if (!::GetCommState(portOf(port_), &settings)) return false;
  settings.BaudRate = kBaudRate;
  settings.ByteSize = static_cast<BYTE>(kDataBits);
  settings.Parity = NOPARITY;
  settings.StopBits = ONESTOPBIT;
  settings.fBinary = TRUE;
  settings.fParity = FALSE;
  settings.fOutxCtsFlow = FALSE;
  settings.fOutxDsrFlow = FALSE;
  settings.fDsrSensitivity = FALSE;
  settings.fOutX = FALSE;
  settings.fInX = FALSE;
  settings.fNull = FALSE;
  settings.fAbortOnError = FALSE;
  settings.fDtrControl = DTR_CONTROL_DISABLE;
  settings.fRtsControl = RTS_CONTROL_DISABLE;
  if (!::SetCommState(portOf(port_), &settings)) return false;

  // A driver may take less than it was given: check that all of it applied.
  DCB applied{};
  applied.DCBlength = sizeof applied;
  if (!::GetCommState(portOf(port_), &applied)) return false;
  return applied.BaudRate == settings.BaudRate && applied.ByteSize == settings.ByteSize &&
         applied.Parity == settings.Parity && applied.StopBits == settings.StopBits && !applied.fOutxCtsFlow &&
         !applied.fOutX && !applied.fInX;
}

bool Win32Serial::setQueues(int) { return ::SetupComm(portOf(port_), kQueueBytes, kQueueBytes) != 0; }

bool Win32Serial::setTimeouts(int) {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD; // a read returns what is there at once
  timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(kWriteTimeoutNs / 1'000'000);
  return ::SetCommTimeouts(portOf(port_), &timeouts) != 0;
}

bool Win32Serial::raiseDtr(int) { return driveModemLine(portOf(port_), SETDTR); }

bool Win32Serial::lowerDtr(int) { return driveModemLine(portOf(port_), CLRDTR); }

WriteResult Win32Serial::writeAll(int, std::span<const std::byte> bytes) {
  DWORD written = 0;
  if (!::WriteFile(portOf(port_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    return portGone(::GetLastError()) ? WriteResult::DeviceGone : WriteResult::Failed;
  // A write the time-out cut short succeeds with fewer bytes.
  return written == bytes.size() ? WriteResult::Written : WriteResult::Failed;
}

bool Win32Serial::closeDevice(int) {
  const HANDLE port = portOf(port_);
  port_ = nullptr;
  return ::CloseHandle(port) != 0;
}

} // namespace ptz
