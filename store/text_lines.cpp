#include "text_lines.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace store {

QList<QByteArray> splitLines(QByteArrayView text, qsizetype maxLines) {
  if (const qsizetype nul = text.indexOf('\0'); nul >= 0) text = text.first(nul);
  QList<QByteArray> lines;
  qsizetype start = 0;
  while (start < text.size() && (maxLines < 0 || lines.size() < maxLines)) {
    qsizetype end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.append(text.sliced(start, end - start).toByteArray());
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::optional<QList<QByteArray>> readLines(const QString &path, qsizetype maxLines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Read in pieces: a device or a pipe may never end.
  QByteArray text;
  constexpr qsizetype kPiece = 64 * 1024;
  while (text.size() < kMaxFileBytes && !text.contains('\0')) {
    const QByteArray piece = file.read(std::min(kPiece, kMaxFileBytes - text.size()));
    if (piece.isEmpty()) break;
    text += piece;
    if (maxLines >= 0 && text.count('\n') + text.count('\r') > maxLines) break;
  }
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return splitLines(text, maxLines);
}

QString decodeName(QByteArrayView bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString name = utf8.decode(bytes);
  if (!utf8.hasError()) return name;
  QStringDecoder cp1251("windows-1251");
  return cp1251.decode(bytes);
}

bool writeWhole(const QString &path, QByteArrayView bytes) {
  // Read-only means the owner's write bit is off, for root too.
  const QFileInfo existing(path);
  if (existing.exists() && (!existing.isWritable() || !(existing.permissions() & QFileDevice::WriteOwner)))
    return false;
  // Unbuffered, so that a short write (a full disk) shows at once and the
  // temporary file is dropped instead of committed.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

} // namespace store
