// Press to wire as an operator meets it: the real domedesk on a virtual X
// server with a window manager, an XTest press on the up arrow, the frame's
// 18th byte read at a pseudo-terminal master; against a bare Qt window that
// sends the same frame from a 1 ms QTimer on its press. Rounds interleave the
// two, so that both see the same machine.

#include "desktop_panel.h"
#include "latency_stats.h"
#include "virtual_desktop.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <poll.h>

namespace {

constexpr int kRounds = 300;
const QRect kUpArrow(59, 32, 68, 50); // sbUp, in the client area

// Waits, asleep, for `bytes` bytes at the master; the time from `since` in µs, or -1.
double awaitBytes(PtyPair &line, int bytes, const QElapsedTimer &since) {
  QByteArray got;
  while (got.size() < bytes) {
    pollfd watch{line.masterFd(), POLLIN, 0};
    if (::poll(&watch, 1, 5000) <= 0) return -1;
    got += line.readNow();
  }
  return static_cast<double>(since.nsecsElapsed()) / 1000.0;
}

double pressAndWait(VirtualDesktop &desktop, QPoint at, PtyPair &line) {
  desktop.movePointer(at);
  QElapsedTimer clock;
  clock.start();
  desktop.pressButton();
  return awaitBytes(line, 18, clock);
}

} // namespace

static void pressToWireOnADesktop(benchmark::State &state) {
  VirtualDesktop desktop;
  if (!desktop.isReady()) return state.SkipWithError(qPrintable(desktop.failure()));
  DesktopPanel panel(desktop);
  if (const QString failure = panel.start(); !failure.isEmpty()) return state.SkipWithError(qPrintable(failure));
  panel.tap.next(1); // the start frame

  PtyPair bareLine;
  QProcess bare;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", desktop.displayName());
  environment.insert("PTZPORT_COM1", bareLine.slavePath());
  bare.setProcessEnvironment(environment);
  bare.start(BARE_WINDOW_BINARY, {});
  const VirtualDesktop::WindowId bareWindow = [&] {
    for (int i = 0; i < 1000; ++i)
      if (const auto id = desktop.windowOf(static_cast<pid_t>(bare.processId())); id && desktop.isViewable(id))
        return id;
      else
        QThread::msleep(10);
    return VirtualDesktop::WindowId(0);
  }();
  if (!bareWindow) return state.SkipWithError("the bare window did not show");
  const QPoint bareCentre = desktop.clientRect(bareWindow).center();
  const QPoint panelUp = panel.centreOf(kUpArrow);

  std::vector<double> panelUs, bareUs;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      panelUs.push_back(pressAndWait(desktop, panelUp, panel.line));
      desktop.releaseButton();
      awaitBytes(panel.line, 18, QElapsedTimer()); // the stop
      bareUs.push_back(pressAndWait(desktop, bareCentre, bareLine));
      desktop.releaseButton();
    }
  }
  bare.kill();
  bare.waitForFinished();
  if (std::count(panelUs.begin(), panelUs.end(), -1.0) || std::count(bareUs.begin(), bareUs.end(), -1.0))
    return state.SkipWithError("a frame did not arrive");
  reportAgainstFloor(state, std::move(panelUs), std::move(bareUs));
}
BENCHMARK(pressToWireOnADesktop)->Iterations(1)->Unit(benchmark::kMillisecond);
