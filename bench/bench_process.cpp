// The panel as a process, against the smallest Qt widget program: start-up
// to the first frame on the line (to its first shown window), peak resident
// memory after start-up, and CPU time while nothing happens.

#include "pty_pair.h"
#include "work_folder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <numeric>
#include <signal.h>
#include <unistd.h>

namespace {

// Each round starts the panel and then the minimal program once, so each mean is over 20 runs of
// each.
constexpr int kRuns = 20;

// A process started offscreen, ended with SIGTERM.
class Program {
public:
  // The environment is copied when the process starts, so a PTZPORT_COM1 set earlier with qputenv
  // reaches the child. With an empty folder, the child keeps this process's working directory.
  explicit Program(const QString &binary, const QString &folder = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(environment);
    if (!folder.isEmpty()) process_.setWorkingDirectory(folder);
    process_.start(binary, {});
  }
  // Ends the process with SIGTERM, then waits at most 10 s for it to finish.
  ~Program() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    process_.waitForFinished(10000);
  }
  QProcess &process() { return process_; }

  // Peak resident memory so far, in KiB.
  double peakKiB() {
    // Reads the VmHWM line, e.g. "VmHWM:    51234 kB": after the 6-character label it is trimmed
    // and the first word taken, giving 51234. Returns 0 if the file can't be opened or has no such
    // line.
    QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
  }
  // User and system CPU time so far, in milliseconds.
  double cpuMs() {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // Fields are counted from after the ')' that closes the command name, which may hold spaces.
    // Here index 0 is the state, so indices 11 and 12 are utime and stime in clock ticks. For
    // example, 25 ticks at 100 per second give 250 ms.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields[11].toDouble() + fields[12].toDouble(); // utime, stime
    return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

private:
  QProcess process_;
};

struct Run {
  double startMs = 0;
  double peakKiB = 0;
};

// The clock covers the process start up to the 18th byte of the first frame, with a 20 s limit.
// The memory is read while the panel still runs, since the return value is built before its
// destructor. A zero Run means failure.
Run panelRun(WorkFolder &folder, PtyPair &line) {
  QElapsedTimer clock;
  clock.start();
  Program panel(DOMEDESK_BINARY, folder.path());
  if (line.read(18, 20000).size() < 18) return {};
  return {static_cast<double>(clock.nsecsElapsed()) / 1e6, panel.peakKiB()};
}

Run minimalRun() {
  QElapsedTimer clock;
  clock.start();
  Program minimal(MINIMAL_QT_BINARY);
  // Waits for the "shown" line the minimal program prints once its window is up.
  if (!minimal.process().waitForReadyRead(20000)) return {};
  return {static_cast<double>(clock.nsecsElapsed()) / 1e6, minimal.peakKiB()};
}

double mean(const std::vector<double> &values) {
  return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

} // namespace

static void startupAndMemory(benchmark::State &state) {
  WorkFolder folder;
  PtyPair line;
  qputenv("PTZPORT_COM1", line.slavePath().toLocal8Bit());
  std::vector<double> panelMs, minimalMs, panelKiB, minimalKiB;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      const Run panel = panelRun(folder, line);
      const Run minimal = minimalRun();
      if (panel.startMs == 0 || minimal.startMs == 0) return state.SkipWithError("a program did not start");
      panelMs.push_back(panel.startMs);
      minimalMs.push_back(minimal.startMs);
      panelKiB.push_back(panel.peakKiB);
      minimalKiB.push_back(minimal.peakKiB);
      // Drops any bytes left on the line, so that the next run's 18 bytes are its own first frame.
      line.readNow();
    }
  }
  state.counters["start_ms"] = mean(panelMs);
  state.counters["floor_start_ms"] = mean(minimalMs);
  state.counters["start_ratio"] = mean(panelMs) / mean(minimalMs);
  state.counters["peak_KiB"] = mean(panelKiB);
  state.counters["floor_peak_KiB"] = mean(minimalKiB);
  state.counters["peak_ratio"] = mean(panelKiB) / mean(minimalKiB);
}
BENCHMARK(startupAndMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU time over 10 s with nothing happening, after start-up; the floor is the
// smallest program idling beside it.
static void idleCost(benchmark::State &state) {
  WorkFolder folder;
  PtyPair line;
  qputenv("PTZPORT_COM1", line.slavePath().toLocal8Bit());
  for (auto _ : state) {
    Program panel(DOMEDESK_BINARY, folder.path());
    Program minimal(MINIMAL_QT_BINARY);
    if (line.read(18, 20000).size() < 18 || !minimal.process().waitForReadyRead(20000))
      return state.SkipWithError("a program did not start");
    // Lets start-up work settle for 500 ms before the CPU figures are sampled.
    QThread::msleep(500);
    const double panelBefore = panel.cpuMs(), minimalBefore = minimal.cpuMs();
    QThread::sleep(10);
    state.counters["idle_cpu_ms_per_10s"] = panel.cpuMs() - panelBefore;
    state.counters["floor_idle_cpu_ms_per_10s"] = minimal.cpuMs() - minimalBefore;
  }
}
BENCHMARK(idleCost)->Iterations(1)->Unit(benchmark::kMillisecond);
