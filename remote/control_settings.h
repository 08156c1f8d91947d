#pragma once
// control.ini: the control socket's settings, "key = value" lines with the
// settings files' line rules; blank lines and lines starting with "#" say
// nothing.
//
//   control_port = PORT   also listen on this TCP port of 127.0.0.1 and ::1
//   token = TOKEN         on TCP, every line must start with it, or the
//                         connection must say "auth TOKEN" first

#include "key_value_lines.h"

#include <QByteArray>
#include <QList>

namespace remote {

struct ControlSettings {
  int port = 0; // none
  QByteArray token;
};

// The settings a file's lines give. Each line it cannot take is added to
// `problems`; the rest applies.
ControlSettings readControlSettings(const QList<QByteArray> &lines, store::Problems &problems);

// Whether a TCP line opens with the token (then the rest is the command):
// compared in constant time.
bool startsWithToken(QByteArrayView line, QByteArrayView token);
bool isToken(QByteArrayView word, QByteArrayView token);

inline constexpr char kControlFileName[] = "control.ini";
inline constexpr int kMaxPort = 65535;

} // namespace remote
