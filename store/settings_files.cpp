/*
 * Reads the operator's start-up files through readLines. port.ini chooses one of four ports, and
 * otherwise it is backed up and rewritten as "1". channel.ini gives the channel names, and the
 * numbered preset files fill each entry's preset list in channel order until one cannot be read.
 * Every name passes through decodeName and then cut.
 */
#include "settings_files.h"

#include "text_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace store {
namespace {

QString cut(QString name) {
  if (name.size() <= kMaxNameLength) return name;
  name.truncate(kMaxNameLength);
  // At 256 units a trailing high surrogate would pair with nothing, so such a name ends at 255.
  if (name.back().isHighSurrogate()) name.chop(1); // never half a character
  name.squeeze();                                  // keep what is shown, not the buffer of the whole line
  return name;
}

// A line as the operator can read it on a terminal: printable ASCII as it
// stands, any other byte as \xNN, at most 64 bytes.
QString quoted(QByteArrayView line) {
  constexpr qsizetype kShown = 64;
  QString text = "\"";
  // A tab byte comes out as \x09, and a 70-byte line shows 64 bytes with an ellipsis after the
  // closing quote.
  for (const char c : line.first(std::min(line.size(), kShown))) {
    const auto byte = static_cast<unsigned char>(c);
    text += byte >= 0x20 && byte < 0x7F ? QString(QChar(byte)) : QString::asprintf("\\x%02X", byte);
  }
  return text + (line.size() > kShown ? "\"..." : "\"");
}

QStringList decodeNames(const QList<QByteArray> &lines) {
  QStringList names;
  names.reserve(lines.size());
  for (const QByteArray &line : lines) names << cut(decodeName(line));
  return names;
}

} // namespace

PortSetting inspectPortSetting(const QString &directory) {
  const QFileInfo file(QDir(directory).filePath(kPortFileName));
  // A dangling link counts as present: the read then fails and it is reported as not a plain file
  // rather than as missing.
  if (!file.exists() && !file.isSymLink()) return {};
  const auto lines = readLines(file.filePath(), 1);
  if (!lines) {
    const QString why = !file.isFile() ? "it is not a plain file" : "it cannot be read (permission denied?)";
    return {kDefaultPort, PortSetting::File::Replaced, why};
  }
  if (lines->isEmpty()) return {kDefaultPort, PortSetting::File::Replaced, "it is empty"};
  const QByteArray &first = lines->first();
  // Lines are not trimmed, so only the single byte counts: "2 " or "12" is replaced.
  if (first.size() == 1 && first[0] >= '1' && first[0] <= '4') return {first[0] - '0', PortSetting::File::Selects, {}};
  return {kDefaultPort, PortSetting::File::Replaced, "its first line is " + quoted(first) + ", not 1, 2, 3 or 4"};
}

PortSetting readPortSetting(const QString &directory) {
  PortSetting setting = inspectPortSetting(directory);
  if (setting.file == PortSetting::File::Selects) return setting;
  const QDir dir(directory);
  if (setting.file == PortSetting::File::Replaced) {
    // Only a regular file is copied: opening a FIFO would wait for a writer.
    QFile old(dir.filePath(kPortFileName));
    const bool regular = QFileInfo(old).isFile();
    const QByteArray held = regular && old.open(QIODevice::ReadOnly) ? old.read(kMaxFileBytes) : QByteArray();
    // An unreadable or empty old file needs no copy. Saved{} is the success value, so such a file
    // is replaced without a backup.
    const Saved kept = held.isEmpty() ? Saved{} : writeWhole(dir.filePath(kPortBackupFileName), held);
    if (!kept) {
      setting.why +=
          "; left as it is, since no copy could be kept in " + QString(kPortBackupFileName) + ": " + kept.why;
      return setting;
    }
    if (!held.isEmpty()) setting.why += "; what it held is kept in " + QString(kPortBackupFileName);
  }
  // When it cannot be written, port 1 all the same.
  if (const Saved saved = writeWhole(dir.filePath(kPortFileName), "1\r\n"); !saved)
    setting.why += QString(setting.why.isEmpty() ? "" : "; ") + "it cannot be written: " + saved.why;
  return setting;
}

ChannelList loadChannelNames(const QString &directory) {
  // One line beyond the channel count is enough to tell that lines were left out.
  const auto lines = readLines(QDir(directory).filePath(kChannelFileName), kChannels + 1);
  if (!lines || lines->isEmpty()) return {{QStringLiteral("Не установлено")}, false, false};
  const bool more = lines->size() > kChannels;
  return {decodeNames(more ? lines->first(kChannels) : *lines), true, more};
}

QString presetFileName(int channelNumber) { return QString::asprintf("preset_%.2dch.ini", channelNumber); }

PresetGap loadPresetNames(const QString &directory, ChannelTable &table) {
  const QDir dir(directory);
  // All lists are cleared first, so a load ended early leaves no names from an earlier call.
  for (int channel = 0; channel < kChannels; ++channel) table.entry(channel)->presetNames.clear();
  for (int channel = 0; channel < kChannels; ++channel) {
    const auto lines = readLines(dir.filePath(presetFileName(channel + 1)), kMaxPresets);
    if (lines) {
      table.entry(channel)->presetNames = decodeNames(*lines);
      continue;
    }
    PresetGap gap{channel + 1, {}};
    // With files 1 to 3 and 5 present, loading stops at 4 and notLoaded holds 5.
    for (int later = channel + 2; later <= kChannels; ++later)
      if (QFileInfo::exists(dir.filePath(presetFileName(later)))) gap.notLoaded << later;
    return gap;
  }
  return {};
}

} // namespace store
