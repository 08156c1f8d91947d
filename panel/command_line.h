#pragma once
// domedesk's command line: --help and --version, the settings folder, Qt's
// own options, and nothing else. Read before the application object exists,
// so that no display and no port is needed to answer it.

#include <QString>

#include <variant>

struct CommandLine {
  // Where the settings files and data.ini live: the folder the panel was
  // started in unless an option names another.
  QString settingsFolder;
};

// The command line to start the panel with, or the exit status once --help
// or --version was answered on standard output (0) or a command line that
// cannot be taken was explained on standard error (2).
std::variant<CommandLine, int> readCommandLine(int argc, char **argv);

// The panel's own folder under the XDG configuration folder, created and
// seeded with examples and a README the first time; empty when it cannot be made.
QString ownSettingsFolder();
