/*
 * Reads the panel's arguments into a CommandLine, or into an exit code when the run ends here:
 * help, version, a usage error, or a --send answer. readCommandLine makes its own short-lived
 * QCoreApplication, so it runs before the application object proper. ownSettingsFolder finds or
 * creates the XDG folder and fills a new one with a README and example files. enterSettingsFolder
 * then changes into the chosen folder so that files named later resolve there.
 */
#include "command_line.h"

#include "control_place.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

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
const QCommandLineOption kLineOption("line",
                                     "Use <line> as port 1's line for this run: a device such as /dev/ttyUSB0, or "
                                     "socket://HOST:PORT or rfc2217://HOST:PORT.",
                                     "line");
const QCommandLineOption kCheckOption("check",
                                      "Print what a start in the settings folder would use (port, line, channels, "
                                      "presets, files) and exit: 0 when all of it would work, 1 when not. Needs no "
                                      "display and opens no port.");
const QCommandLineOption
    kOwnFolderOption("own-folder",
                     "Keep them in the panel's own folder, $XDG_CONFIG_HOME/domedesk (~/.config/domedesk), created "
                     "with examples on first start. The menu entry starts the panel this way.");

// Qt's own options, which the application object takes later: known here so
// that they are no error, and left out of the help.
void allowQtOptions(QCommandLineParser &parser) {
  // Each of Qt's options that takes a value gets a value name, so the parser consumes the
  // following argument: "-platform xcb" would otherwise leave "xcb" as a positional argument and
  // be refused below.
  for (const char *valued :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
        "display", "geometry", "style", "stylesheet", "session", "name", "title", "qmljsdebugger"}) {
    QCommandLineOption option(QString::fromLatin1(valued), QString(), "value");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  // These take no value: they are only made known, so they are no error.
  for (const char *flag : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
    QCommandLineOption option(QString::fromLatin1(flag));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

void describe(QCommandLineParser &parser) {
  parser.setApplicationDescription(
      "A control panel for pan-tilt-zoom dome cameras on one serial line.\n\n"
      "port.ini in the settings folder picks port 1 to 4. Port n's line is --line (port 1 only), else the "
      "environment variable PTZPORT_COM<n>, else the line COMn = ... in lines.ini in the settings folder, else "
      "/dev/ttyS<n-1>: a device path, or socket://HOST:PORT or rfc2217://HOST:PORT for a serial device server.");
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // as Qt reads -platform
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(kSettingsOption);
  parser.addOption(kOwnFolderOption);
  parser.addOption(kLineOption);
  parser.addOption(kCheckOption);
  parser.addOption(kControlNameOption);
  parser.addOption(kControlPortOption);
  parser.addOption(kSendOption);
  allowQtOptions(parser);
}

// Usage errors exit with 2 and name --help on stderr.
int refuse(const QString &why) {
  std::fprintf(stderr, "domedesk: %s\nTry 'domedesk --help'.\n", qPrintable(why));
  return 2;
}

// What a new settings folder starts with.
const char kReadme[] = R"(domedesk keeps its settings in this folder.

port.ini            the serial port, 1 to 4, alone on the first line
lines.ini           which line each port is: "COM1 = /dev/ttyUSB0", or a serial device
                    server, "COM1 = socket://HOST:PORT" or "COM1 = rfc2217://HOST:PORT";
                    PTZPORT_COM<n> in the environment comes first, /dev/ttyS<n-1> last
channel.ini         one camera name per line; line n (from 0) is camera address n
preset_01ch.ini     the preset names of channel 1, one per line; preset_02ch.ini for
  ...               channel 2, up to preset_64ch.ini. The first file missing ends
                    the loading: keep them numbered without a gap
data.ini            written by the panel: each channel's switches and speeds
joystick.ini        the joystick's axes and buttons
keys.ini            keys of your own: "F1 = preset 1", "Ctrl+Up = sbUp"
control.ini         the control socket's TCP port and token, for button boxes; it must
                    be yours and readable by you alone (chmod 600)

The files ending in .example show the form: copy one without the .example to use it.
Names may be UTF-8 or Windows-1251. Edits take effect at the next start.
"domedesk --own-folder --check" shows what a start here would use, and what is wrong.
Other programs steer the panel through its control socket: "domedesk --send help".
)";

// The examples a new folder gets, each as "NAME.example", from the files in
// examples/ of the source.
constexpr const char *kExamples[] = {"channel.ini",          "preset_01ch.ini",  "lines.ini.example",
                                     "joystick.ini.example", "keys.ini.example", "control.ini.example"};

// The XDG configuration folder: $XDG_CONFIG_HOME when it is an absolute path
// (a relative one is ignored), else ~/.config; empty without a home.
QString configurationHome(QString &why) {
  const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME, or an unset one (an empty string is not absolute), falls through
  // to HOME.
  if (QDir::isAbsolutePath(configured)) return configured;
  const QString home = qEnvironmentVariable("HOME");
  if (QDir::isAbsolutePath(home)) return QDir(home).filePath(".config");
  why = "no home folder for the panel's own folder: HOME is not an absolute path (nor is XDG_CONFIG_HOME)";
  return {};
}

// One line to the panel listening on control socket `name`, and its reply.
int sendToPanel(const QString &name, const QString &line) {
  // The socket's path is the name inside controlFolderPath().
  const QString path = QDir(controlFolderPath()).filePath(name);
  QLocalSocket panel;
  panel.connectToServer(path);
  // Two seconds to connect; no connection gives exit code 2, the code for "no panel listens".
  if (!panel.waitForConnected(2000)) {
    std::fprintf(stderr, "domedesk: no panel listens on %s\n", qPrintable(path));
    return 2;
  }
  // One command line in UTF-8, ended by a newline.
  panel.write(line.toUtf8() + "\n");
  QByteArray reply;
  while (!reply.contains('\n') && panel.waitForReadyRead(10000)) reply += panel.readAll();
  reply = reply.left(reply.indexOf('\n'));
  // No reply before the connection ended or the wait ran out, or an empty first line, counts as a
  // failure: exit 1.
  if (reply.isEmpty()) {
    std::fprintf(stderr, "domedesk: the panel ended the connection without a reply\n");
    return 1;
  }
  std::printf("%s\n", reply.constData());
  // The exit code comes from the reply's first word: "ok" gives 0, anything else 1.
  return reply.startsWith("ok") ? 0 : 1;
}

} // namespace

std::variant<CommandLine, int> readCommandLine(int argc, char **argv) {
  // Only the arguments are read here, without a display. The object is destroyed when this
  // function returns, before any later application object is made.
  const QCoreApplication reader(argc, argv); // no display: only the arguments
  QCoreApplication::setApplicationName("domedesk");
  QCoreApplication::setApplicationVersion(DOMEDESK_VERSION);
  QCommandLineParser parser;
  describe(parser);
  // parse, not process: errors come back here as text, become exit code 2, and do not end the
  // program inside Qt.
  if (!parser.parse(QCoreApplication::arguments())) return refuse(parser.errorText());
  if (parser.isSet("help") || parser.isSet("help-all")) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    return 0;
  }
  if (parser.isSet("version")) {
    std::printf("domedesk %s\n", DOMEDESK_VERSION);
    return 0;
  }
  // Qt's own option values are consumed by the registered options, so anything left positional is
  // refused.
  if (!parser.positionalArguments().isEmpty())
    return refuse("unexpected argument: " + parser.positionalArguments().first());
  const QString controlName = parser.isSet(kControlNameOption) ? parser.value(kControlNameOption) : kDefaultControlName;
  if (!isControlName(controlName))
    return refuse("--control-name takes 1 to 64 letters, digits, '.', '_' or '-', not starting with '.'");
  // --send is handled right after the control name is checked; the other options are not checked,
  // and its result is the exit code.
  if (parser.isSet(kSendOption)) return sendToPanel(controlName, parser.value(kSendOption));
  int controlPort = 0;
  if (parser.isSet(kControlPortOption)) {
    bool number = false;
    // toInt marks non-numbers through `number`; a number outside 1 to 65535 is refused too, so 0
    // stays the value for "no TCP port".
    controlPort = parser.value(kControlPortOption).toInt(&number);
    if (!number || controlPort < 1 || controlPort > 65535) return refuse("--control-port takes a port, 1 to 65535");
  }
  if (parser.isSet(kSettingsOption) && parser.isSet(kOwnFolderOption))
    return refuse("--settings and --own-folder name two folders: give one");
  // The settings folder starts as the current folder and the line as empty; the options below
  // replace them.
  CommandLine line{QDir::currentPath(), controlName, controlPort, {}, parser.isSet(kCheckOption)};
  if (parser.isSet(kLineOption)) {
    line.line = parser.value(kLineOption).toLocal8Bit();
    // Bytes are compared unsigned, so only 0x00 to 0x1F, such as tab or newline, are refused;
    // bytes from 0x80 up pass.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
    if (line.line.isEmpty() || std::any_of(line.line.begin(), line.line.end(), control))
      return refuse("--line takes a device or a socket:// or rfc2217:// address");
  }
  if (parser.isSet(kOwnFolderOption)) {
    QString why;
    // The own folder is created here when it does not exist, even on a --check run.
    line.settingsFolder = ownSettingsFolder(why);
    if (line.settingsFolder.isEmpty()) return refuse(why);
  }
  // Giving both folders was refused above, so at most one of these two assignments runs.
  if (parser.isSet(kSettingsOption)) line.settingsFolder = parser.value(kSettingsOption);
  // A relative --settings path is checked against the current folder.
  if (!QFileInfo(line.settingsFolder).isDir()) return refuse("no such folder: " + line.settingsFolder);
  return line;
}

QString ownSettingsFolder(QString &why) {
  const QString base = configurationHome(why);
  if (base.isEmpty()) return {};
  const QString folder = QDir(base).filePath("domedesk");
  // A folder that already exists is used as it is: no README or example is written into it.
  if (QFileInfo(folder).isDir()) return folder;
  // mkpath also makes missing parents, such as ~/.config itself.
  if (!QDir().mkpath(folder)) {
    why = "cannot make the panel's own folder " + folder;
    return {};
  }
  QFile readme(QDir(folder).filePath("README.txt"));
  // A README that cannot be written does not stop the folder from being used.
  if (readme.open(QIODevice::WriteOnly)) readme.write(kReadme);
  for (const char *example : kExamples) {
    QString name = QString::fromLatin1(example);
    // "channel.ini" becomes "channel.ini.example"; "lines.ini.example" keeps its name.
    if (!name.endsWith(".example")) name += ".example";
    const QString copy = QDir(folder).filePath(name);
    // The source is the Qt resource under its listed name; a copy that fails is not reported.
    QFile::copy(QStringLiteral(":/examples/") + example, copy);
    // Files copied from resources are read-only, so they are made writable by the owner and
    // readable by everyone.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return folder;
}

bool enterSettingsFolder(const QString &folder) {
  // The folder name is encoded for the file system. After the change, relative file names read
  // later resolve inside the settings folder.
  if (::chdir(QFile::encodeName(folder).constData()) == 0) return true;
  // errno here is the one chdir set.
  std::fprintf(stderr, "domedesk: cannot enter the settings folder %s: %s\n", qPrintable(folder), std::strerror(errno));
  return false;
}
