// The file-reading layer over a real file: what it reads is exactly what
// splitting the file's first MiB gives, the line count holds, and a file of
// any size is read in its 64 KiB pieces up to the 1 MiB cap. The first input
// byte repeats the rest (up to past the cap), the second picks the line count.

#include "text_lines.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  static QTemporaryDir folder;
  const QString path = folder.filePath("channel.ini");
  const QByteArrayView body(data + 2, static_cast<qsizetype>(size - 2));
  QByteArray text;
  for (int i = 0; i <= data[0] && !body.isEmpty() && text.size() <= store::kMaxFileBytes + 65536; ++i) text += body;
  const qsizetype maxLines = data[1] == 255 ? -1 : data[1];
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) std::abort();
  file.close();

  const auto lines = store::readLines(path, maxLines);
  if (!lines) std::abort(); // a regular file is always readable
  if (maxLines >= 0 && lines->size() > maxLines) std::abort();
  const QList<QByteArray> expected =
      store::splitLines(QByteArrayView(text).first(std::min(text.size(), store::kMaxFileBytes)), maxLines);
  if (*lines != expected) std::abort();
  return 0;
}
