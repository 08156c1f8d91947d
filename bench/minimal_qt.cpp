// The floor for start-up and memory: the smallest Qt widget program. It
// prints one line once its window is shown, then waits to be ended.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(312, 236);
  window.show();
  QTimer::singleShot(0, [] {
    std::puts("shown");
    std::fflush(stdout);
  });
  return application.exec();
}
