#pragma once
// data.ini: seven lines of an 8-character key and 64 value characters, one per
// channel, each line ended by CR LF (518 bytes in all).
//
//   AUTO  : IRIS  : AGC   :  "1" on, "0" off
//   PAN   : TILT  :          one upper-case hex digit, 0 to F
//   ZOOM  : FOCUS :          one decimal digit, 0 to 3

#include "channel_table.h"
#include "text_lines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace store {

inline constexpr char kStateFileName[] = "data.ini";

// Decodes the lines of a state file into the seven stored fields. Lines with
// another key, and characters not valid on their line, change nothing; a line
// shorter than 72 characters leaves the channels past its end as they were.
void decodeStateFile(const QList<QByteArray> &lines, ChannelTable &table);

QByteArray encodeStateFile(const ChannelTable &table);

// What keeps the file's lines from being a whole state file, one message per
// line at fault (its first wrong value) and per line missing; none when it is one.
QStringList stateFileProblems(const QList<QByteArray> &lines);

// Clears the stored fields, then reads the file if it can.
void loadStateFile(const QString &path, ChannelTable &table);
Saved saveStateFile(const QString &path, const ChannelTable &table);

} // namespace store
