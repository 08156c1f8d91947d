// domedesk: the panel program. Creates the one window and runs the event loop
// until it is closed; the window's destruction saves the state and closes the port.

#include "uZodo.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  TfmZodo fmZodo;
  fmZodo.show();
  return application.exec();
}
