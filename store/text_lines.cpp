#include "text_lines.h"

#include "cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Line ends in `text`, a CR LF pair counted once.
qsizetype lineEnds(QByteArrayView text) {
  qsizetype ends = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++ends;
  return ends;
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

} // namespace

std::optional<QList<QByteArray>> readLines(const QString &path, qsizetype maxLines) {
  // Without blocking, and regular files only: a FIFO would block the open, a
  // device may never end.
  const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  struct stat status {};
  if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  QByteArray text;
  constexpr qsizetype kPiece = 64 * 1024;
  while (text.size() < kMaxFileBytes && !text.contains('\0')) {
    const qsizetype before = text.size();
    text.resize(before + std::min(kPiece, kMaxFileBytes - before));
    const ssize_t got = ::read(file.fd, text.data() + before, static_cast<size_t>(text.size() - before));
    if (got < 0 && errno == EINTR) {
      text.resize(before);
      continue;
    }
    if (got < 0) return std::nullopt;
    text.resize(before + got);
    if (got == 0 || text.size() >= status.st_size) break; // a small file: one read
    if (maxLines >= 0 && lineEnds(text) >= maxLines) break;
  }
  return splitLines(text, maxLines);
}

QString decodeName(QByteArrayView bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes);                                               // ASCII reads the same either way
  static QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless); // made once
  utf8.resetState();
  QString name = utf8.decode(bytes);
  if (!utf8.hasError()) return name;
  return fromCp1251(bytes);
}

namespace {

// Why a save must not replace what `path` names, or nothing when it may: only
// a regular file, or no file at all, is replaced; a link is followed only to
// a regular file.
std::optional<QString> refusal(const QFileInfo &existing) {
  if (existing.isSymLink()) {
    const QFileInfo target(existing.symLinkTarget());
    if (!target.exists()) return QStringLiteral("it is a link to %1, which does not exist").arg(target.filePath());
    if (!target.isFile()) return QStringLiteral("it is a link to %1, which is not a plain file").arg(target.filePath());
    return std::nullopt;
  }
  if (existing.exists() && !existing.isFile()) return QStringLiteral("it is not a plain file");
  return std::nullopt;
}

// A save that was killed midway leaves its temporary file ("data.ini.Ab3xYz")
// next to the file; a save that completed removes such leftovers.
void removeLeftoverTemporaries(const QString &saved) {
  const QFileInfo file(saved);
  static const QRegularExpression kSuffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
  const QDir folder = file.absoluteDir();
  for (const QFileInfo &entry : folder.entryInfoList({file.fileName() + ".??????"}, QDir::Files | QDir::Hidden))
    if (!entry.isSymLink() && kSuffix.match(entry.fileName().mid(file.fileName().size())).hasMatch())
      QFile::remove(entry.filePath());
}

} // namespace

Saved writeWhole(const QString &path, QByteArrayView bytes) {
  const QFileInfo existing(path);
  if (const auto why = refusal(existing)) return {false, *why};
  // Read-only means the owner's write bit is off, for root too.
  if (existing.exists() && (!existing.isWritable() || !(existing.permissions() & QFileDevice::WriteOwner)))
    return {false, QStringLiteral("the file is read-only")};
  // Unbuffered, so that a short write (a full disk) shows at once and the
  // temporary file is dropped instead of committed.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return {false, file.errorString()};
  if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return {false, why};
  }
  if (!file.commit()) return {false, file.errorString()};
  removeLeftoverTemporaries(QFileInfo(path).canonicalFilePath());
  return {};
}

} // namespace store
