// The port setting: any port.ini gives a port from 1 to 4; the file is left
// as it was exactly when its first line is that port's digit, and is
// otherwise the single line "1", with what it held in port.ini.bak.

#include "settings_files.h"
#include "text_lines.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.filePath("port.ini");
  const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) std::abort();
  file.close();
  const int port = store::readPortSetting(folder.path()).port;
  if (port < 1 || port > 4) std::abort();
  QFile after(path);
  if (!after.open(QIODevice::ReadOnly)) std::abort();
  const QByteArray now = after.readAll();
  const QList<QByteArray> lines = store::splitLines(text, 1);
  const bool kept = !lines.isEmpty() && lines.first() == QByteArray::number(port);
  if (kept ? now != text : now != "1\r\n") std::abort();
  // What a replaced file held is kept beside it.
  if (!kept && !text.isEmpty()) {
    QFile backup(folder.filePath("port.ini.bak"));
    if (!backup.open(QIODevice::ReadOnly) || backup.readAll() != text) std::abort();
  }
  return 0;
}
