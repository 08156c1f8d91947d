// domedesk: the panel program. Reads its command line, creates the one window
// and runs the event loop until it is closed; destroying the window saves the
// state and closes the port.

#include "command_line.h"
#include "control_input.h"
#include "joystick_input.h"
#include "keyboard_input.h"
#include "line_choice.h"
#include "settings_check.h"
#include "settings_files.h"
#include "settings_readers.h"
#include "termination_signals.h"
#include "uZodo.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// The window while the event loop runs. Qt ends the process with exit() when
// the display connection breaks, and the window is then never destroyed.
TfmZodo *runningWindow = nullptr;

void finishRunningWindow() {
  if (TfmZodo *window = std::exchange(runningWindow, nullptr)) window->finishWithoutDisplay();
}

// Each problem of a settings file, one line on standard error.
void report(const char *file, const store::Problems &problems) {
  for (const QString &line : problems.report(QString::fromLatin1(file)))
    std::fprintf(stderr, "domedesk: %s\n", qPrintable(line));
}

} // namespace

int main(int argc, char *argv[]) {
  const auto commandLine = readCommandLine(argc, argv);
  if (const int *answered = std::get_if<int>(&commandLine)) return *answered;
  const CommandLine &options = std::get<CommandLine>(commandLine);
  if (!enterSettingsFolder(options.settingsFolder)) return 2;
  if (options.check) {
    const QCoreApplication checker(argc, argv);
    return checkSettings(options.line, options.controlName, options.controlPort, stdout);
  }
  store::Problems lineProblems;
  applyLineChoices(options.line, readLinesFile(lineProblems)); // before any thread: the environment is shared
  report(store::kLinesFileName, lineProblems);
  if (const int port = store::inspectPortSetting(".").port; !options.line.isEmpty() && port != 1)
    std::fprintf(stderr, "domedesk: --line names port 1's line, but port.ini picks port %d\n", port);

  // Under Wayland a window can neither place itself nor stay on top: where X
  // is there too (XWayland), the panel uses it unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  QApplication::setApplicationVersion(DOMEDESK_VERSION);
  TerminationSignals termination; // before the window: a signal from now on closes it in order
  TfmZodo fmZodo;
  QObject::connect(&termination, &TerminationSignals::received, &fmZodo, &QWidget::close);
  store::Problems joystickProblems, keyProblems, controlProblems;
  const JoystickSetup joystickSetup = readJoystickFile(joystickProblems);
  report(joy::kMappingFileName, joystickProblems);
  JoystickInput joystick(fmZodo, joystickSetup.mapping, joystickSetup.fromFile);
  const KeyMap keys = readKeysFile(keyProblems);
  report(kKeyMapFileName, keyProblems);
  KeyboardInput keyboard(fmZodo, keys);
  fmZodo.showKeys(keys);
  remote::ControlSettings control = readControlFile(controlProblems);
  report(remote::kControlFileName, controlProblems);
  if (options.controlPort > 0) control.port = options.controlPort;
  ControlInput controlInput(fmZodo, fmZodo.line(), options.controlName, control);
  runningWindow = &fmZodo;
  std::atexit(finishRunningWindow);
  fmZodo.show();
  const int status = application.exec();
  runningWindow = nullptr; // from here the window is destroyed as usual
  return status;
}
