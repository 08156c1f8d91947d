// The floor of press to wire on a desktop: the smallest Qt window that, on a
// left press, writes the same 18-byte frame to port 1 from a 1 ms single-shot
// QTimer, through libptzport.

#include "ptzport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {
constexpr char kFrame[] = "\x02"
                          "AD00;GC7:9028A55\x03";

class BareWindow : public QWidget {
protected:
  void mousePressEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton) QTimer::singleShot(1, Qt::PreciseTimer, [] { ptzportSend(kFrame, 18); });
  }
};
} // namespace

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  if (ptzportOpen(1) != 0) return 1;
  BareWindow window;
  window.setWindowTitle("bare");
  window.setGeometry(700, 400, 200, 200);
  window.show();
  const int status = application.exec();
  ptzportClose();
  return status;
}
