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

// The port of the first line when it is exactly "1", "2", "3" or "4".
// Otherwise (missing, unreadable, empty, anything else) port.ini becomes the
// single line "1" and port 1 is used, also when it cannot be written.
int readPortSetting(const QString &directory);

// One name per line, at most one per channel entry; the single channel
// "Не установлено" when the file cannot be read or has no line.
QStringList loadChannelNames(const QString &directory);

QString presetFileName(int channelNumber); // 1 to 64: "preset_01ch.ini" ...

// Fills the preset name lists, at most 64 names each. The first file that
// cannot be read ends the loading: its channel and every later one keep an
// empty list.
void loadPresetNames(const QString &directory, ChannelTable &table);

} // namespace store
