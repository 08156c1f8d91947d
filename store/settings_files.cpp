#include "settings_files.h"

#include "text_lines.h"

#include <QDir>

namespace store {
namespace {

QString cut(QString name) {
  if (name.size() <= kMaxNameLength) return name;
  name.truncate(kMaxNameLength);
  if (name.back().isHighSurrogate()) name.chop(1); // never half a character
  name.squeeze();                                  // keep what is shown, not the buffer of the whole line
  return name;
}

QStringList decodeNames(const QList<QByteArray> &lines) {
  QStringList names;
  names.reserve(lines.size());
  for (const QByteArray &line : lines) names << cut(decodeName(line));
  return names;
}

} // namespace

int readPortSetting(const QString &directory) {
  const QString path = QDir(directory).filePath(kPortFileName);
  if (const auto lines = readLines(path, 1); lines && !lines->isEmpty()) {
    const QByteArray &first = lines->first();
    if (first.size() == 1 && first[0] >= '1' && first[0] <= '4') return first[0] - '0';
  }
  writeWhole(path, "1\r\n"); // when it cannot be written, port 1 all the same
  return kDefaultPort;
}

QStringList loadChannelNames(const QString &directory) {
  const auto lines = readLines(QDir(directory).filePath(kChannelFileName), kChannels);
  if (!lines || lines->isEmpty()) return {QStringLiteral("Не установлено")};
  return decodeNames(*lines);
}

QString presetFileName(int channelNumber) { return QString::asprintf("preset_%.2dch.ini", channelNumber); }

void loadPresetNames(const QString &directory, ChannelTable &table) {
  const QDir dir(directory);
  for (int channel = 0; channel < kChannels; ++channel) table.entry(channel)->presetNames.clear();
  for (int channel = 0; channel < kChannels; ++channel) {
    const auto lines = readLines(dir.filePath(presetFileName(channel + 1)), kMaxPresets);
    if (!lines) return;
    table.entry(channel)->presetNames = decodeNames(*lines);
  }
}

} // namespace store
