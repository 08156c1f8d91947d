#pragma once
// domedesk's command line: --help and --version, the settings folder, the
// control socket's name and port, --send, and Qt's own options. Read before
// the application object exists, so that no display and no port is needed to
// answer it.

#include <QByteArray>
#include <QString>

#include <variant>

struct CommandLine {
  // Where the settings files and data.ini live: the folder the panel was
  // started in unless an option names another.
  QString settingsFolder;
  // The control socket's name, and a TCP port to listen on too (0: none).
  QString controlName;
  int controlPort = 0;
  // --line: port 1's device or network line for this run (empty: none).
  QByteArray line;
  // --check: report what a start would use instead of starting.
  bool check = false;
};

// The command line to start the panel with, or the exit status once --help
// or --version was answered on standard output (0), a command line that
// cannot be taken was explained on standard error (2), or --send LINE went to
// a running panel: 0 for its "ok" reply, 1 for "err", 2 when none listens.
std::variant<CommandLine, int> readCommandLine(int argc, char **argv);

// The panel's own folder under the XDG configuration folder, created and
// seeded with examples and a README the first time; empty, with the reason in
// `why`, when it cannot be made.
QString ownSettingsFolder(QString &why);

// Makes `folder` the working folder, where the settings files are found by
// bare name; false, with one line on standard error, when it cannot be entered.
bool enterSettingsFolder(const QString &folder);
