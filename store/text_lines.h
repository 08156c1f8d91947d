#pragma once
// Settings and state files as text lines. Lines end at CR LF, a lone CR or a
// lone LF; a last line without an end counts; a line end at the very end adds
// no empty line; empty lines in between are kept; the text ends at the first
// NUL byte.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace store {

// A settings file is read no further than this: enough for any real file,
// and a bound for a hostile one (a device, a pipe, a huge file).
inline constexpr qsizetype kMaxFileBytes = 1024 * 1024;

QList<QByteArray> splitLines(QByteArrayView text, qsizetype maxLines = -1);

// The lines of a regular file, at most `maxLines` (-1: all); none when the
// file cannot be opened or read, or is anything but a regular file.
std::optional<QList<QByteArray>> readLines(const QString &path, qsizetype maxLines = -1);

// A name as it stands in a file: UTF-8 when the bytes are valid UTF-8, else
// Windows-1251.
QString decodeName(QByteArrayView bytes);

// Whether a file was written, and why not.
struct Saved {
  bool written = true;
  QString why; // not written: the reason, in words ("the file is read-only")
  explicit operator bool() const { return written; }
};

// Writes the file whole through a temporary file, so that the old file stays
// intact until the new one is complete. An existing file that is read-only is
// left alone, and so is anything but a regular file or a link to one.
Saved writeWhole(const QString &path, QByteArrayView bytes);

} // namespace store
