/*
 * Turns the readers' results into single warning lines, empty when there is nothing to say.
 */
#include "settings_messages.h"

#include <algorithm>

QString portSettingMessage(const store::PortSetting &setting) {
  if (setting.file == store::PortSetting::File::Replaced)
    return QStringLiteral("%1 replaced by \"1\", port 1 used: %2")
        .arg(QLatin1String(store::kPortFileName), setting.why);
  // Any other port setting with a reason still gives a note, prefixed by the file's name.
  if (!setting.why.isEmpty()) return QLatin1String(store::kPortFileName) + ": " + setting.why;
  return {};
}

QString channelListMessage(const store::ChannelList &channels) {
  if (!channels.linesLeftOut) return {};
  return QStringLiteral("%1 has more than %2 lines: only the first %2 are channels")
      .arg(QLatin1String(store::kChannelFileName))
      .arg(store::kChannels);
}

QString presetGapMessage(const store::PresetGap &gap) {
  // Nothing without a gap or without later files left unread. At most three files are named: five
  // unread files give three names and "and 2 more".
  if (gap.missing == 0 || gap.notLoaded.isEmpty()) return {};
  constexpr qsizetype kNamed = 3;
  QStringList files;
  for (const int channel : gap.notLoaded.first(std::min(gap.notLoaded.size(), kNamed)))
    files << store::presetFileName(channel);
  if (gap.notLoaded.size() > kNamed) files << QStringLiteral("and %1 more").arg(gap.notLoaded.size() - kNamed);
  return QStringLiteral("%1 is missing: channels %2 to %3 have no preset names; not read: %4")
      .arg(store::presetFileName(gap.missing))
      .arg(gap.missing)
      .arg(store::kChannels)
      .arg(files.join(", "));
}

QString printable(QString text) {
  // Each UTF-16 unit in the Other_Control category, such as a tab or a newline, becomes "?".
  for (QChar &c : text)
    if (c.category() == QChar::Other_Control) c = u'?';
  return text;
}
