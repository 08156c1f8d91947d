/*
 * Each reader falls back to its defaults when readLines gives nothing.
 */
#include "settings_readers.h"

#include "control_table.h"
#include "text_lines.h"
#include "uZodo.h"

#include <sys/stat.h>
#include <unistd.h>

JoystickSetup readJoystickFile(store::Problems &problems) {
  const auto lines = store::readLines(joy::kMappingFileName);
  // fromFile is false only when the file could not be read.
  if (!lines) return {joy::plainJoystickMapping(), false};
  return {joy::readMapping(*lines, joy::plainJoystickMapping(), problems), true};
}

KeyMap readKeysFile(store::Problems &problems) {
  const auto lines = store::readLines(kKeyMapFileName);
  if (!lines) return defaultKeyMap();
  QStringList buttons;
  // Only rows whose member is a button give the names keys.ini may bind.
  for (const ControlRow &row : controlTable())
    if (std::holds_alternative<SpeedButton * TfmZodo::*>(row.member)) buttons << QString::fromLatin1(row.name);
  return readKeyMap(*lines, defaultKeyMap(), buttons, problems);
}

remote::ControlSettings readControlFile(store::Problems &problems) {
  struct stat status {};
  // An absent control.ini gives the defaults and no problem.
  if (::stat(remote::kControlFileName, &status) != 0) return {};
  if (!S_ISREG(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 077) != 0) {
    problems.add(0, "not read: it must be your own file that no one else can read (chmod 600)");
    return {};
  }
  const auto lines = store::readLines(remote::kControlFileName);
  return lines ? remote::readControlSettings(*lines, problems) : remote::ControlSettings{};
}

store::LineNames readLinesFile(store::Problems &problems) {
  const auto lines = store::readLines(store::kLinesFileName);
  return lines ? store::readLineNames(*lines, problems) : store::LineNames{};
}
