/*
 * Finds and checks the per-user folder for control sockets, and the pattern that socket names must
 * match. privateControlFolder makes the folder with mode 0700 and then accepts it only if lstat
 * shows a directory owned by this user.
 */
#include "control_place.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

QString controlFolderPath() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) return QDir(QString::fromLocal8Bit(runtime)).filePath("domedesk");
  return QStringLiteral("/tmp/domedesk-%1").arg(::getuid());
}

QString privateControlFolder(QString &why) {
  const QString folder = controlFolderPath();
  const QByteArray path = QFile::encodeName(folder);
  // An existing folder is fine here (EEXIST), because the checks below decide whether it can be
  // used.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    why = "cannot make " + folder + ": " + QString::fromLocal8Bit(std::strerror(errno));
    return {};
  }
  struct stat status {};
  if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
    why = folder + " is not a folder of this user's";
    return {};
  }
  // Example: mode 0755 gives 0755 & 077 = 055, so the folder is refused.
  if ((status.st_mode & 077) != 0) {
    why = folder + " can be reached by other users";
    return {};
  }
  return folder;
}

bool isControlName(const QString &name) {
  // The first class leaves out ".", and the {0,63} allows 1 to 64 characters in all.
  static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,63}$"));
  return kName.match(name).hasMatch();
}
