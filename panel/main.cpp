// domedesk: the panel program. Reads its command line, creates the one window
// and runs the event loop until it is closed; destroying the window saves the
// state and closes the port.

#include "command_line.h"
#include "control_input.h"
#include "joystick_input.h"
#include "keyboard_input.h"
#include "termination_signals.h"
#include "text_lines.h"
#include "uZodo.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The window while the event loop runs. Qt ends the process with exit() when
// the display connection breaks, and the window is then never destroyed.
TfmZodo *runningWindow = nullptr;

void finishRunningWindow() {
  if (TfmZodo *window = std::exchange(runningWindow, nullptr)) window->finishWithoutDisplay();
}

struct JoystickSetup {
  joy::Mapping mapping;
  bool fromFile = false;
};

void reportProblems(const char *file, const QStringList &problems) {
  for (const QString &problem : problems) std::fprintf(stderr, "domedesk: %s %s\n", file, qPrintable(problem));
}

// joystick.ini in the settings folder, when there is one; each line it cannot
// take is reported and left out.
JoystickSetup readJoystickSetup() {
  const auto lines = store::readLines(joy::kMappingFileName);
  if (!lines) return {joy::plainJoystickMapping(), false};
  QStringList problems;
  JoystickSetup setup{joy::readMapping(*lines, joy::plainJoystickMapping(), problems), true};
  reportProblems(joy::kMappingFileName, problems);
  return setup;
}

// The default keys, changed by keys.ini in the settings folder when there is
// one; each line it cannot take is reported and left out.
KeyMap readKeys() {
  const auto lines = store::readLines(kKeyMapFileName);
  if (!lines) return defaultKeyMap();
  QStringList buttons;
  for (const ControlRow &row : controlTable())
    if (std::holds_alternative<SpeedButton * TfmZodo::*>(row.member)) buttons << QString::fromLatin1(row.name);
  QStringList problems;
  KeyMap keys = readKeyMap(*lines, defaultKeyMap(), buttons, problems);
  reportProblems(kKeyMapFileName, problems);
  return keys;
}

// control.ini in the settings folder: read only when it is the user's own
// file and no one else can read it (it may hold the TCP token).
remote::ControlSettings readControlSettings() {
  struct stat status {};
  if (::stat(remote::kControlFileName, &status) != 0) return {};
  if (!S_ISREG(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 077) != 0) {
    std::fprintf(stderr, "domedesk: %s is not read: it must be your own file that no one else can read (chmod 600)\n",
                 remote::kControlFileName);
    return {};
  }
  const auto lines = store::readLines(remote::kControlFileName);
  QStringList problems;
  const remote::ControlSettings settings =
      lines ? remote::readControlSettings(*lines, problems) : remote::ControlSettings{};
  reportProblems(remote::kControlFileName, problems);
  return settings;
}

} // namespace

int main(int argc, char *argv[]) {
  const auto commandLine = readCommandLine(argc, argv);
  if (const int *answered = std::get_if<int>(&commandLine)) return *answered;
  const CommandLine &options = std::get<CommandLine>(commandLine);
  // The settings files are found by bare name in the working folder.
  QDir::setCurrent(options.settingsFolder);

  // Under Wayland a window can neither place itself nor stay on top: where X
  // is there too (XWayland), the panel uses it unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  QApplication::setApplicationVersion(DOMEDESK_VERSION);
  TerminationSignals termination; // before the window: a signal from now on closes it in order
  TfmZodo fmZodo;
  QObject::connect(&termination, &TerminationSignals::received, &fmZodo, &QWidget::close);
  const JoystickSetup joystickSetup = readJoystickSetup();
  JoystickInput joystick(fmZodo, joystickSetup.mapping, joystickSetup.fromFile);
  const KeyMap keys = readKeys();
  KeyboardInput keyboard(fmZodo, keys);
  fmZodo.showKeys(keys);
  remote::ControlSettings control = readControlSettings();
  if (options.controlPort > 0) control.port = options.controlPort;
  ControlInput controlInput(fmZodo, fmZodo.line(), options.controlName, control);
  runningWindow = &fmZodo;
  std::atexit(finishRunningWindow);
  fmZodo.show();
  const int status = application.exec();
  runningWindow = nullptr; // from here the window is destroyed as usual
  return status;
}
