/*
 * Builds the --check report: each check reads the same settings a start would, prints one line per
 * finding through Report, and counts anything that would not work as a fault. checkSettings runs
 * them in turn, finding the port first because the line choice depends on it, and ends with a
 * summary. Its return is 0 only when no fault was counted. Nothing is opened but the files and one
 * probe of the control socket.
 */
#include "settings_check.h"

#include "control_place.h"
#include "line_choice.h"
#include "port_diagnosis.h"
#include "settings_files.h"
#include "settings_messages.h"
#include "settings_readers.h"
#include "state_file.h"
#include "text_lines.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace {

// The report, with a count of what would not work.
class Report {
public:
  // Each line goes to out_ as it comes; fault() adds the "problem: " prefix and counts it.
  explicit Report(std::FILE *out) : out_(out) {}
  void say(const QString &line) { std::fprintf(out_, "%s\n", qPrintable(line)); }
  void fault(const QString &line) {
    say("problem: " + line);
    ++faults_;
  }
  int faults() const { return faults_; }

private:
  std::FILE *out_;
  int faults_ = 0;
};

// A count and its noun, with an "s" unless the count is 1: (1, "preset") gives "1 preset", and (3,
// "thing") gives "3 things".
QString countOf(qsizetype count, const char *thing) {
  return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(thing)).arg(count == 1 ? "" : "s");
}

void checkPort(Report &report, int &port) {
  const store::PortSetting setting = store::inspectPortSetting(".");
  port = setting.port;
  switch (setting.file) {
  case store::PortSetting::File::Selects:
    report.say(QStringLiteral("port: %1, from %2").arg(port).arg(QLatin1String(store::kPortFileName)));
    break;
  // A missing port file is noted but not counted, since a start creates it.
  case store::PortSetting::File::Missing:
    report.say(QStringLiteral("port: 1 (%1 is missing: a start makes it, holding 1)")
                   .arg(QLatin1String(store::kPortFileName)));
    break;
  case store::PortSetting::File::Replaced:
    report.say("port: 1");
    report.fault(QStringLiteral("a start replaces %1 by \"1\" (keeping what it holds in %2): %3")
                     .arg(QLatin1String(store::kPortFileName), QLatin1String(store::kPortBackupFileName), setting.why));
    break;
  }
}

void checkLine(Report &report, int port, const QByteArray &commandLine, const store::LineNames &names) {
  const LineChoice choice = chooseLine(port, commandLine, names);
  const ptz::LineLook look = ptz::lookAtLine(choice.line.constData());
  const QString line = QStringLiteral("line: %1, from %2: %3")
                           .arg(printable(QString::fromLocal8Bit(choice.line)), sourceOf(port, choice),
                                QString::fromStdString(look.words));
  // The same line is printed either way; it counts as a fault only when lookAtLine finds the line
  // unusable.
  look.usable ? report.say(line) : report.fault(line);
}

void checkChannels(Report &report) {
  const store::ChannelList channels = store::loadChannelNames(".");
  report.say(channels.fromFile
                 ? QStringLiteral("channels: %1, from %2").arg(channels.names.size()).arg(store::kChannelFileName)
                 : QStringLiteral("channels: 1 (%1 is missing or empty)").arg(store::kChannelFileName));
  if (const QString message = channelListMessage(channels); !message.isEmpty()) report.fault(message);
  store::ChannelTable table;
  const store::PresetGap gap = store::loadPresetNames(".", table);
  for (int index = 0; index < channels.names.size(); ++index) {
    const int number = index + 1;
    // gap.missing is the number of the first missing preset file, 0 for none. With missing at 3,
    // channels 1 and 2 show their preset counts, channel 3 says its file is missing, and channels
    // 4 onward name file 3 as what stopped the loading.
    const QString presets =
        gap.missing == 0 || number < gap.missing ? countOf(table.entry(index)->presetNames.size(), "preset")
        : number == gap.missing ? QStringLiteral("no presets: %1 is missing").arg(store::presetFileName(number))
                                : QStringLiteral("no presets: the missing %1 ends the loading before %2")
                                      .arg(store::presetFileName(gap.missing), store::presetFileName(number));
    report.say(QStringLiteral("  channel %1, address %2, \"%3\": %4")
                   .arg(number)
                   .arg(index, 2, 10, QLatin1Char('0'))
                   .arg(printable(channels.names[index]), presets));
  }
  if (const QString message = presetGapMessage(gap); !message.isEmpty()) report.fault(message);
}

void checkStateFile(Report &report) {
  const QFileInfo file(store::kStateFileName);
  const auto lines = store::readLines(file.filePath());
  // readLines gives nothing both for a missing file and for an unreadable one; exists() tells them
  // apart.
  if (!lines && file.exists()) {
    report.fault(
        QStringLiteral("%1: cannot be read: every channel starts with the defaults").arg(store::kStateFileName));
    return;
  }
  if (!lines) {
    report.say(QStringLiteral("%1: missing: every channel starts with the defaults, and a start makes it")
                   .arg(store::kStateFileName));
    return;
  }
  const QStringList problems = store::stateFileProblems(*lines);
  report.say(QStringLiteral("%1: %2 bytes%3")
                 .arg(store::kStateFileName)
                 .arg(file.size())
                 .arg(problems.isEmpty() ? ", whole" : ""));
  for (const QString &problem : problems) report.fault(QLatin1String(store::kStateFileName) + ": " + problem);
}

void checkKeyValueFile(Report &report, const char *name, const store::Problems &problems) {
  // A missing file is never a fault; the problems come from the read checkSettings made just
  // before.
  if (!QFileInfo::exists(name)) return report.say(QStringLiteral("%1: not there, the defaults apply").arg(name));
  if (problems.count() == 0) return report.say(QStringLiteral("%1: every line taken").arg(name));
  for (const QString &problem : problems.report(name)) report.fault(problem);
}

void checkControl(Report &report, const QString &name, int port) {
  const QString path = QDir(controlFolderPath()).filePath(name);
  QLocalSocket probe;
  probe.connectToServer(path);
  // Waits up to one second; a panel answering there is reported, not counted.
  const bool listening = probe.waitForConnected(1000);
  report.say(QStringLiteral("control socket: %1 (%2)").arg(path, listening ? "a panel listens there now" : "free"));
  if (port > 0) report.say(QStringLiteral("control port: %1 on 127.0.0.1 and ::1").arg(port));
}

} // namespace

int checkSettings(const QByteArray &line, const QString &controlName, int controlPort, std::FILE *out) {
  Report report(out);
  report.say("folder: " + QDir::currentPath());
  int port = store::kDefaultPort;
  checkPort(report, port);
  store::Problems lineProblems, joystickProblems, keyProblems, controlProblems;
  const store::LineNames names = readLinesFile(lineProblems);
  checkLine(report, port, line, names);
  checkChannels(report);
  checkStateFile(report);
  checkKeyValueFile(report, store::kLinesFileName, lineProblems);
  // The readers run only for their problems; their results are dropped, except the control file's.
  readJoystickFile(joystickProblems);
  checkKeyValueFile(report, joy::kMappingFileName, joystickProblems);
  readKeysFile(keyProblems);
  checkKeyValueFile(report, kKeyMapFileName, keyProblems);
  const remote::ControlSettings control = readControlFile(controlProblems);
  checkKeyValueFile(report, remote::kControlFileName, controlProblems);
  // A control port from the command line, when above 0, takes the place of the file's.
  checkControl(report, controlName, controlPort > 0 ? controlPort : control.port);
  report.say(report.faults() == 0 ? QStringLiteral("everything would work")
                                  : countOf(report.faults(), "thing") + " would not work as written");
  return report.faults() == 0 ? 0 : 1;
}
