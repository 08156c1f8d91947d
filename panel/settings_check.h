#pragma once
// domedesk --check: what a start in the settings folder would use, printed
// without a display and without opening the port.

#include <QByteArray>
#include <QString>

#include <cstdio>

// Prints the report to `out` for the working folder; `line` is --line's
// value. 0 when everything would work, 1 when something would not.
int checkSettings(const QByteArray &line, const QString &controlName, int controlPort, std::FILE *out);
