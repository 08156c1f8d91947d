#pragma once
// What the panel says of its settings files, in one place for the start-up's
// warnings on standard error and for --check. Each is one line, or empty when
// there is nothing to say.

#include "settings_files.h"

#include <QString>

QString portSettingMessage(const store::PortSetting &setting);
QString channelListMessage(const store::ChannelList &channels);
// Said when files after the gap exist and are not read.
QString presetGapMessage(const store::PresetGap &gap);
// A name as a terminal can show it: control characters as "?".
QString printable(QString text);
