/*
 * Picks each port's line in order of precedence and records where it came from. The panel uses
 * this both to report the source and to put the choice into the environment, which the line
 * library reads.
 */
#include "line_choice.h"

#include "device_name.h"

namespace {

QByteArray variableOf(int port) { return "PTZPORT_COM" + QByteArray::number(port); }

} // namespace

LineChoice chooseLine(int port, const QByteArray &commandLine, const store::LineNames &file) {
  // --line only ever applies to port 1.
  if (port == 1 && !commandLine.isEmpty()) return {commandLine, LineChoice::Source::CommandLine};
  // An empty variable counts as unset.
  if (const QByteArray set = qgetenv(variableOf(port)); !set.isEmpty()) return {set, LineChoice::Source::Environment};
  // The port is taken as 1-based: port 3 reads file.line[2] and its line number file.at[2].
  const auto index = static_cast<std::size_t>(port - 1);
  if (const QByteArray &named = file.line[index]; !named.isEmpty())
    return {named, LineChoice::Source::LinesFile, file.at[index]};
  return {ptz::DeviceName(static_cast<std::uint32_t>(port)).path(), LineChoice::Source::Default};
}

QString sourceOf(int port, const LineChoice &choice) {
  switch (choice.source) {
  case LineChoice::Source::CommandLine:
    return QStringLiteral("--line");
  case LineChoice::Source::Environment:
    return QString::fromLatin1(variableOf(port)) + " in the environment";
  case LineChoice::Source::LinesFile:
    return QStringLiteral("%1 line %2").arg(QLatin1String(store::kLinesFileName)).arg(choice.fileLine);
  case LineChoice::Source::Default:
    break;
  }
  return QStringLiteral("the default");
}

void applyLineChoices(const QByteArray &commandLine, const store::LineNames &file) {
  // Ports left on the default are not written. A variable that was already set is written back
  // with its own value.
  for (int port = 1; port <= store::kLinePorts; ++port)
    if (const LineChoice choice = chooseLine(port, commandLine, file); choice.source != LineChoice::Source::Default)
      qputenv(variableOf(port), choice.line);
}
