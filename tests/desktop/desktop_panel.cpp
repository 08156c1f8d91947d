/*
 * Starts the domedesk program on a virtual X desktop and waits until it is on screen and usable.
 * `start` builds the child's environment (the desktop's display, port 1 on the test's
 * pseudo-terminal or a given device, the work folder as runtime directory) and launches it. It
 * then waits, in order, for the window manager to list a window of the child's pid, for that
 * window to be viewable and for it to hold the focus. Each step returns a text on failure and an
 * empty string on success. Screen points come from the managed window, so `at` is only meaningful
 * after a successful `start`.
 */
#include "desktop_panel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include <csignal>

namespace {
constexpr int kShowTimeoutMs = 30000; // a sanitized build starts slowly

// Polls every 10 ms until `condition` holds, and fails once a check comes back false after more
// than `timeoutMs` has elapsed. The condition runs at least once, so a condition already true
// returns at once without sleeping.
bool waitFor(const std::function<bool()> &condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QThread::msleep(10);
  }
  return true;
}
} // namespace

// SIGKILL cannot be caught or ignored, so the wait that follows ends even if the program hangs in
// its own shutdown.
DesktopPanel::~DesktopPanel() {
  if (process_.state() == QProcess::NotRunning) return;
  ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
  process_.waitForFinished();
}

QString DesktopPanel::start(const QString &device, int scale) {
  scale_ = scale;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (scale != 1) environment.insert("QT_SCALE_FACTOR", QString::number(scale));
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", desktop_.displayName());
  environment.insert("PTZPORT_COM1", device.isEmpty() ? line.slavePath() : device);
  environment.insert("XDG_RUNTIME_DIR", folder.path()); // its control socket its own
  // This path is built from the same folder that is set as XDG_RUNTIME_DIR above, so the two must
  // stay in step.
  socketPath_ = QDir(folder.path()).filePath("domedesk/default");
  // Under the sanitizers the program runs with the tests' settings, less two
  // that flag system libraries of the X platform plugin, not our code:
  // libxkbcommon-x11 strndup()s strings that are not NUL-terminated, and
  // libdbus and fontconfig keep allocations to the end.
  if (environment.contains("ASAN_OPTIONS")) {
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":strict_string_checks=0");
    environment.insert("LSAN_OPTIONS", "suppressions=" DESKTOP_LEAK_SUPPRESSIONS);
  }
  process_.setProcessEnvironment(environment);
  process_.setWorkingDirectory(folder.path());
  process_.start(DOMEDESK_BINARY, {});
  if (!process_.waitForStarted()) return "domedesk did not start";
  const auto pid = static_cast<pid_t>(process_.processId());
  // The lambda stores the found window in `window_` as a side effect. It also ends the wait early
  // when the process exits, and `window_ == 0` then tells that case apart, with standard error as
  // the reason.
  const auto managedOrEnded = [&] { return (window_ = desktop_.windowOf(pid)) != 0 || process_.waitForFinished(0); };
  if (!waitFor(managedOrEnded, kShowTimeoutMs) || window_ == 0)
    return "no window of domedesk was managed; it said: " + QString::fromLocal8Bit(process_.readAllStandardError());
  if (!waitFor([this] { return desktop_.isViewable(window_); }, kShowTimeoutMs)) return "the window is not mapped";
  if (!waitFor([this] { return desktop_.hasFocus(window_); }, kShowTimeoutMs)) return "the window has no focus";
  return {};
}

// Scales the client-area point, then offsets it by the client area's screen origin. Example:
// client top-left at (100, 50), scale 2, point (8, 4) gives (116, 58).
QPoint DesktopPanel::at(QPoint inClient) const { return desktop_.clientRect(window_).topLeft() + inClient * scale_; }

QString DesktopPanel::waitForExit(int timeoutMs) {
  // A process that is still running and does not finish in time is reported as "still running". A
  // crash is reported before any exit code is looked at.
  if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) return "still running";
  if (process_.exitStatus() != QProcess::NormalExit) return "crashed";
  return process_.exitCode() == 0 ? QString() : "exit status " + QString::number(process_.exitCode());
}
