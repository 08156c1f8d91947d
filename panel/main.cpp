// domedesk: the panel program. Creates the one window and runs the event loop
// until it is closed; destroying the window saves the state and closes the port.

#include "termination_signals.h"
#include "uZodo.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  TerminationSignals termination; // before the window: a signal from now on closes it in order
  TfmZodo fmZodo;
  QObject::connect(&termination, &TerminationSignals::received, &fmZodo, &QWidget::close);
  fmZodo.show();
  return application.exec();
}
