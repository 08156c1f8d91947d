// Press to wire as an operator meets it: the real domedesk on a virtual X
// server with a window manager, an XTest press of the mouse on the up arrow
// or of keypad 8, the frame's 18th byte read at a pseudo-terminal master;
// against a bare Qt window that sends the same frame 1 ms after its press,
// from a timerfd. Rounds interleave the two, so that both see the same
// machine.

#include "await_bytes.h"
#include "desktop_panel.h"
#include "latency_stats.h"
#include "virtual_desktop.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <functional>
#include <poll.h>

namespace {

constexpr int kRounds = 300;
// Between the pointer coming to a window (or the focus) and the press, as a
// person takes far longer for: what the window draws for it is done.
constexpr int kSettleMs = 20;
const QRect kUpArrow(59, 32, 68, 50); // sbUp, in the client area

// The panel and the bare window side by side on one desktop.
struct TwoWindows {
  VirtualDesktop desktop;
  DesktopPanel panel{desktop};
  PtyPair bareLine;
  QProcess bare;
  VirtualDesktop::WindowId bareWindow = 0;
  QString failure;

  TwoWindows() {
    if (!desktop.isReady()) {
      failure = desktop.failure();
      return;
    }
    if (failure = panel.start(); !failure.isEmpty()) return;
    panel.tap.next(1); // the start frame
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", desktop.displayName());
    environment.insert("PTZPORT_COM1", bareLine.slavePath());
    bare.setProcessEnvironment(environment);
    bare.start(BARE_WINDOW_BINARY, {});
    for (int i = 0; i < 1000 && !bareWindow; ++i)
      if (const auto id = desktop.windowOf(static_cast<pid_t>(bare.processId())); id && desktop.isViewable(id))
        bareWindow = id;
      else
        QThread::msleep(10);
    if (!bareWindow) failure = "the bare window did not show";
  }
  ~TwoWindows() {
    bare.kill();
    bare.waitForFinished();
  }

  // Rounds of `press` on the panel and on the bare window in turn, after
  // `before` and a pause, each timed from the press to the frame's last
  // byte, `release` after each; the panel's stop read before the next round.
  void measure(benchmark::State &state, const std::function<void(bool panelWindow)> &press,
               const std::function<void()> &release, const std::function<void(bool panelWindow)> &before) {
    std::vector<double> panelUs, bareUs;
    for (auto _ : state) {
      for (int round = 0; round < kRounds; ++round) {
        for (const bool onPanel : {true, false}) {
          before(onPanel);
          QThread::msleep(kSettleMs);
          QElapsedTimer clock;
          clock.start();
          press(onPanel);
          (onPanel ? panelUs : bareUs).push_back(awaitBytes(onPanel ? panel.line : bareLine, 18, clock));
          release();
          if (onPanel) awaitBytes(panel.line, 18, QElapsedTimer());
        }
      }
    }
    if (std::count(panelUs.begin(), panelUs.end(), -1.0) || std::count(bareUs.begin(), bareUs.end(), -1.0))
      return state.SkipWithError("a frame did not arrive");
    reportAgainstFloor(state, std::move(panelUs), std::move(bareUs));
  }
};

} // namespace

static void pressToWireOnADesktop(benchmark::State &state) {
  TwoWindows two;
  if (!two.failure.isEmpty()) return state.SkipWithError(qPrintable(two.failure));
  const QPoint panelUp = two.panel.centreOf(kUpArrow);
  const QPoint bareCentre = two.desktop.clientRect(two.bareWindow).center();
  two.measure(
      state, [&](bool) { two.desktop.pressButton(); }, [&] { two.desktop.releaseButton(); },
      [&](bool onPanel) { two.desktop.movePointer(onPanel ? panelUp : bareCentre); });
}
BENCHMARK(pressToWireOnADesktop)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same with keypad 8; each window is given the focus before its press.
static void keyToWireOnADesktop(benchmark::State &state) {
  TwoWindows two;
  if (!two.failure.isEmpty()) return state.SkipWithError(qPrintable(two.failure));
  two.measure(
      state, [&](bool) { two.desktop.pressKey("KP_8"); }, [&] { two.desktop.releaseKey("KP_8"); },
      [&](bool onPanel) { two.desktop.activate(onPanel ? two.panel.window() : two.bareWindow); });
}
BENCHMARK(keyToWireOnADesktop)->Iterations(1)->Unit(benchmark::kMillisecond);
