#pragma once
// The settings files the operator prepares, read once at start-up from the
// working directory: port.ini, channel.ini and preset_01ch.ini to
// preset_64ch.ini.

#include "channel_table.h"
#include "commands.h"

#include <QString>
#include <QStringList>

namespace store {

inline constexpr char kPortFileName[] = "port.ini";
inline constexpr char kChannelFileName[] = "channel.ini";
inline constexpr int kDefaultPort = 1;
// Presets 0 to 63 are all a camera can be asked for.
inline constexpr int kMaxPresets = ptz::kPresetCount;
// Longer names are cut: no selector shows more, and a hostile file cannot
// make the panel hold much.
inline constexpr qsizetype kMaxNameLength = 256;

inline constexpr char kPortBackupFileName[] = "port.ini.bak";

// What port.ini holds and what a start makes of it.
struct PortSetting {
  enum class File {
    Selects,  // its first line is exactly "1", "2", "3" or "4"
    Missing,  // none: a start makes it, holding "1"
    Replaced, // anything else: a start replaces it by "1"
  };
  int port = kDefaultPort;
  File file = File::Missing;
  QString why; // Replaced: why, in words ("its first line is \"2 \"")
};

// port.ini as it is, read and not changed.
PortSetting inspectPortSetting(const QString &directory);

// The port of port.ini's first line when it is exactly "1", "2", "3" or "4".
// Otherwise port 1, and port.ini becomes the single line "1": what it held
// is first kept as port.ini.bak, and when that copy cannot be made the file
// is left as it is.
PortSetting readPortSetting(const QString &directory);

// The channel list, one name per line, at most one per channel entry; the
// single channel "Не установлено" when the file cannot be read or has no line.
struct ChannelList {
  QStringList names;
  bool fromFile = false;
  bool linesLeftOut = false; // the file has more lines than there are channel entries
};
ChannelList loadChannelNames(const QString &directory);

QString presetFileName(int channelNumber); // 1 to 64: "preset_01ch.ini" ...

// Where the loading of the preset name files stopped.
struct PresetGap {
  int missing = 0;      // the channel number of the first file that cannot be read; 0: none
  QList<int> notLoaded; // the later channel numbers whose files exist all the same
};

// Fills the preset name lists, at most 64 names each. The first file that
// cannot be read ends the loading: its channel and every later one keep an
// empty list.
PresetGap loadPresetNames(const QString &directory, ChannelTable &table);

} // namespace store
