// Renders the panel offscreen in its three layouts into PNG files:
//   screenshots OUTPUT_DIR
// The panel runs in a temporary working folder and opens port 1 on a
// pseudo-terminal made here, so that it shows as it does with a working line.

#include "uZodo.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

bool openVirtualLine() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
  return ::setenv("PTZPORT_COM1", ::ptsname(master), 1) == 0; // the master stays open until exit
}

void saveShot(TfmZodo &window, const QString &path) {
  QApplication::processEvents();
  if (!window.grab().save(path)) qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2 || !openVirtualLine()) qFatal("usage: screenshots OUTPUT_DIR");
  const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
  const QTemporaryDir work;
  QDir::setCurrent(work.path());

  TfmZodo window;
  window.show();
  saveShot(window, out.filePath("panel-compact.png"));
  window.sbMore->setDown(true);
  window.sbMoreClick(window.sbMore);
  saveShot(window, out.filePath("panel-speed.png"));
  window.sbMoreAll->setDown(true);
  window.sbMoreAllClick(window.sbMoreAll);
  saveShot(window, out.filePath("panel-full.png"));
  return 0;
}
