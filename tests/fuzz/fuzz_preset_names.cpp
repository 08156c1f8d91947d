// Names from whole settings files: the channel list and a preset file cut and
// decoded as the panel shows them. At most 64 names, none longer than 256
// UTF-16 units, none ending in half a character, none holding more memory
// than its text, and a name that fits is decoded whole.

#include "settings_files.h"
#include "text_lines.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
void checkNames(const QStringList &names) {
  if (names.size() > 64) std::abort();
  for (const QString &name : names) {
    if (name.size() > store::kMaxNameLength || name.capacity() > store::kMaxNameLength + 16) std::abort();
    if (!name.isEmpty() && name.back().isHighSurrogate()) std::abort();
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QTemporaryDir folder;
  const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  for (const char *name : {"channel.ini", "preset_01ch.ini"}) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) std::abort();
  }
  const QStringList channels = store::loadChannelNames(folder.path()).names;
  checkNames(channels);
  store::ChannelTable table;
  store::loadPresetNames(folder.path(), table);
  checkNames(table.entry(0)->presetNames);
  const QList<QByteArray> lines = store::splitLines(text, 64);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString whole = store::decodeName(lines[i]);
    if (whole.size() <= store::kMaxNameLength && table.entry(0)->presetNames.value(i) != whole) std::abort();
  }
  return 0;
}
