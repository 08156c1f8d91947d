#pragma once
// lines.ini: which device or network line each port is, "COMn = LINE" lines
// for ports 1 to 4 with the key-value files' rules:
//
//   COM1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0
//   COM2 = rfc2217://cameras.example:4002

#include "key_value_lines.h"

#include <QByteArray>

#include <array>

namespace store {

inline constexpr char kLinesFileName[] = "lines.ini";
inline constexpr int kLinePorts = 4;

struct LineNames {
  std::array<QByteArray, kLinePorts> line; // of port n at n - 1, as the file has it; empty: not named
  std::array<qsizetype, kLinePorts> at{};  // the line number that named it
};

// The lines a file's lines name. Each line it cannot take is added to
// `problems`; the rest applies, and a later line for a port replaces an
// earlier one.
LineNames readLineNames(const QList<QByteArray> &lines, Problems &problems);

} // namespace store
