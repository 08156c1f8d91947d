#pragma once
// Windows-1251 to UTF-16 by table: the Cyrillic code page the settings files
// may be written in, without loading a codec library for it.

#include <QByteArrayView>
#include <QString>

namespace store {

QString fromCp1251(QByteArrayView bytes);

} // namespace store
