// The floor of press to wire on a desktop: the smallest Qt window that, on a
// left mouse press or a key press, writes the same 18-byte frame to port 1
// through libptzport after 1 ms, from a CLOCK_MONOTONIC timerfd that the
// event loop watches: the best a 1 ms delay can do.

#include "ptzport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
constexpr char kFrame[] = "\x02"
                          "AD00;GC7:9028A55\x03";

class BareWindow : public QWidget {
public:
  BareWindow() {
    QObject::connect(&ready_, &QSocketNotifier::activated, [this] {
      std::uint64_t expirations = 0;
      if (::read(timer_, &expirations, sizeof expirations) == sizeof expirations) ptzportSend(kFrame, 18);
    });
  }
  ~BareWindow() override { ::close(timer_); }

protected:
  void mousePressEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton) sendSoon();
  }
  void keyPressEvent(QKeyEvent *event) override {
    if (!event->isAutoRepeat()) sendSoon();
  }

private:
  void sendSoon() {
    const itimerspec once{{0, 0}, {0, 1'000'000}};
    ::timerfd_settime(timer_, 0, &once, nullptr);
  }

  int timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  QSocketNotifier ready_{timer_, QSocketNotifier::Read};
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
