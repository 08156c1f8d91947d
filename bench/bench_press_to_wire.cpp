// Press to wire, in process: a left press on sbUp until the 18th byte of the
// move frame is at the pseudo-terminal's master, against the floor of a bare
// 1 ms QTimer in the same event loop. The loop sleeps between events as the
// program's does: the master is watched, never polled in a spin.

#include "latency_stats.h"
#include "pty_pair.h"
#include "uZodo.h"
#include "work_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void mouse(QWidget *target, QEvent::Type type) {
  const QPointF at = target->rect().center();
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// Runs the event loop, sleeping in it, until `bytes` bytes have arrived at
// the master.
bool awaitBytes(PtyPair &line, int bytes) {
  QByteArray got = line.readNow();
  if (got.size() >= bytes) return true;
  QEventLoop loop;
  QSocketNotifier arrived(line.masterFd(), QSocketNotifier::Read);
  QObject::connect(&arrived, &QSocketNotifier::activated, &loop, [&] {
    got += line.readNow();
    if (got.size() >= bytes) loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit); // against a hang only
  loop.exec();
  return got.size() >= bytes;
}

double floorUs() {
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(1, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
  return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

} // namespace

static void pressToWire(benchmark::State &state) {
  WorkFolder folder;
  PtyPair line;
  qputenv("PTZPORT_COM1", line.slavePath().toLocal8Bit());
  TfmZodo window;
  window.show();
  if (!awaitBytes(line, 18)) return state.SkipWithError("no start frame");
  std::vector<double> presses, floors;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    mouse(window.sbUp, QEvent::MouseButtonPress);
    if (!awaitBytes(line, 18)) return state.SkipWithError("no move frame");
    presses.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
    state.PauseTiming();
    mouse(window.sbUp, QEvent::MouseButtonRelease);
    awaitBytes(line, 18); // the stop
    floors.push_back(floorUs());
    state.ResumeTiming();
  }
  reportAgainstFloor(state, std::move(presses), std::move(floors));
}
BENCHMARK(pressToWire)->Iterations(1000)->Unit(benchmark::kMicrosecond);
