#pragma once
// Which device or network line each port is, and who said so: --line for
// port 1, then PTZPORT_COM<n> in the environment, then lines.ini, then
// /dev/ttyS<n-1>. The line library reads the environment, so the panel puts
// its choice there before the port opens.

#include "line_names.h"

#include <QByteArray>
#include <QString>

struct LineChoice {
  enum class Source { CommandLine, Environment, LinesFile, Default };
  QByteArray line;
  Source source = Source::Default;
  qsizetype fileLine = 0; // LinesFile: the line of lines.ini that names it
};

// The line of port 1 to 4. `commandLine` is --line's value (empty: none).
LineChoice chooseLine(int port, const QByteArray &commandLine, const store::LineNames &file);

// Where the line came from, in words: "--line", "PTZPORT_COM1 in the
// environment", "lines.ini line 3", "the default".
QString sourceOf(int port, const LineChoice &choice);

// Sets PTZPORT_COM<n> of each port to its chosen line.
void applyLineChoices(const QByteArray &commandLine, const store::LineNames &file);
