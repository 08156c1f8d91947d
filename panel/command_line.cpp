#include "command_line.h"

#include "control_place.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QCommandLineOption kSettingsOption({"s", "settings"},
                                         "Keep the settings files and data.ini in <folder> instead of the "
                                         "folder the panel is started in.",
                                         "folder");
const QCommandLineOption kControlNameOption("control-name",
                                            "Name the control socket <name> (default: default), for two panels on "
                                            "two lines.",
                                            "name");
const QCommandLineOption kControlPortOption("control-port",
                                            "Also take commands on TCP <port> of 127.0.0.1 and ::1 (for button "
                                            "boxes); control.ini may name it too.",
                                            "port");
const QCommandLineOption kSendOption("send",
                                     "Send one command <line> to a running panel, print its reply, and exit 0 for "
                                     "ok, 1 for err, 2 when no panel listens.",
                                     "line");
const QCommandLineOption
    kOwnFolderOption("own-folder",
                     "Keep them in the panel's own folder, $XDG_CONFIG_HOME/domedesk (~/.config/domedesk), created "
                     "with examples on first start. The menu entry starts the panel this way.");

// Qt's own options, which the application object takes later: known here so
// that they are no error, and left out of the help.
void allowQtOptions(QCommandLineParser &parser) {
  for (const char *valued :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
        "display", "geometry", "style", "stylesheet", "session", "name", "title", "qmljsdebugger"}) {
    QCommandLineOption option(QString::fromLatin1(valued), QString(), "value");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char *flag : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
    QCommandLineOption option(QString::fromLatin1(flag));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

void describe(QCommandLineParser &parser) {
  parser.setApplicationDescription("A control panel for pan-tilt-zoom dome cameras on one serial line.");
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // as Qt reads -platform
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(kSettingsOption);
  parser.addOption(kOwnFolderOption);
  parser.addOption(kControlNameOption);
  parser.addOption(kControlPortOption);
  parser.addOption(kSendOption);
  allowQtOptions(parser);
}

int refuse(const QString &why) {
  std::fprintf(stderr, "domedesk: %s\nTry 'domedesk --help'.\n", qPrintable(why));
  return 2;
}

// What a new settings folder starts with.
const char kReadme[] = R"(domedesk keeps its settings in this folder.

port.ini            the serial port, 1 to 4, alone on the first line; port n is the
                    device in the environment variable PTZPORT_COM<n> (a device path,
                    or socket://HOST:PORT or rfc2217://HOST:PORT), else /dev/ttyS<n-1>
channel.ini         one camera name per line; line n (from 0) is camera address n
preset_01ch.ini     the preset names of channel 1, one per line; preset_02ch.ini for
  ...               channel 2, up to preset_64ch.ini
data.ini            written by the panel: each channel's switches and speeds

The files ending in .example show the form: copy one without the .example to use it.
Names may be UTF-8 or Windows-1251. Edits take effect at the next start.
)";

// One line to the panel listening on control socket `name`, and its reply.
int sendToPanel(const QString &name, const QString &line) {
  const QString path = QDir(controlFolderPath()).filePath(name);
  QLocalSocket panel;
  panel.connectToServer(path);
  if (!panel.waitForConnected(2000)) {
    std::fprintf(stderr, "domedesk: no panel listens on %s\n", qPrintable(path));
    return 2;
  }
  panel.write(line.toUtf8() + "\n");
  QByteArray reply;
  while (!reply.contains('\n') && panel.waitForReadyRead(10000)) reply += panel.readAll();
  reply = reply.left(reply.indexOf('\n'));
  if (reply.isEmpty()) {
    std::fprintf(stderr, "domedesk: the panel ended the connection without a reply\n");
    return 1;
  }
  std::printf("%s\n", reply.constData());
  return reply.startsWith("ok") ? 0 : 1;
}

} // namespace

std::variant<CommandLine, int> readCommandLine(int argc, char **argv) {
  const QCoreApplication reader(argc, argv); // no display: only the arguments
  QCoreApplication::setApplicationName("domedesk");
  QCoreApplication::setApplicationVersion(DOMEDESK_VERSION);
  QCommandLineParser parser;
  describe(parser);
  if (!parser.parse(QCoreApplication::arguments())) return refuse(parser.errorText());
  if (parser.isSet("help") || parser.isSet("help-all")) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    return 0;
  }
  if (parser.isSet("version")) {
    std::printf("domedesk %s\n", DOMEDESK_VERSION);
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return refuse("unexpected argument: " + parser.positionalArguments().first());
  const QString controlName = parser.isSet(kControlNameOption) ? parser.value(kControlNameOption) : kDefaultControlName;
  if (!isControlName(controlName))
    return refuse("--control-name takes 1 to 64 letters, digits, '.', '_' or '-', not starting with '.'");
  if (parser.isSet(kSendOption)) return sendToPanel(controlName, parser.value(kSendOption));
  int controlPort = 0;
  if (parser.isSet(kControlPortOption)) {
    bool number = false;
    controlPort = parser.value(kControlPortOption).toInt(&number);
    if (!number || controlPort < 1 || controlPort > 65535) return refuse("--control-port takes a port, 1 to 65535");
  }
  if (parser.isSet(kSettingsOption) && parser.isSet(kOwnFolderOption))
    return refuse("--settings and --own-folder name two folders: give one");
  CommandLine line{QDir::currentPath(), controlName, controlPort};
  if (parser.isSet(kOwnFolderOption)) {
    line.settingsFolder = ownSettingsFolder();
    if (line.settingsFolder.isEmpty()) return refuse("cannot make the panel's own folder");
  }
  if (parser.isSet(kSettingsOption)) line.settingsFolder = parser.value(kSettingsOption);
  if (!QFileInfo(line.settingsFolder).isDir()) return refuse("no such folder: " + line.settingsFolder);
  return line;
}

QString ownSettingsFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) return {};
  const QString folder = QDir(base).filePath("domedesk");
  if (QFileInfo(folder).isDir()) return folder;
  if (!QDir().mkpath(folder)) return {};
  QFile readme(QDir(folder).filePath("README.txt"));
  if (readme.open(QIODevice::WriteOnly)) readme.write(kReadme);
  for (const char *example : {"channel.ini", "preset_01ch.ini"}) {
    const QString copy = QDir(folder).filePath(example + QStringLiteral(".example"));
    QFile::copy(QStringLiteral(":/examples/") + example, copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return folder;
}
