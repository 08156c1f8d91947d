// A command through the control socket to the frame at the line: the real
// panel (offscreen), "press sbUp" written on its Unix socket, the frame's
// 18th byte read at a pseudo-terminal master; against a bare reader on the
// same kind of socket that writes the same frame 1 ms after the line came,
// from a timerfd. Rounds interleave the two.

#include "await_bytes.h"
#include "latency_stats.h"
#include "pty_pair.h"
#include "work_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kRounds = 300;
constexpr char kFrame[] = "\x02"
                          "AD00;GC7:9028A00\x03";

// The floor: a thread that reads lines from its end of a socket pair and,
// 1 ms after each, writes the frame to a pty.
class BareReader {
public:
  BareReader() {
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_);
    slave_ = ::open(line.slavePath().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    thread_ = std::thread([this] {
      const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
      char bytes[256];
      while (!stop_) {
        pollfd watch{ends_[1], POLLIN, 0};
        if (::poll(&watch, 1, 50) <= 0 || ::read(ends_[1], bytes, sizeof bytes) <= 0) continue;
        const itimerspec once{{0, 0}, {0, 1'000'000}};
        ::timerfd_settime(timer, 0, &once, nullptr);
        std::uint64_t expirations = 0;
        if (::read(timer, &expirations, sizeof expirations) == sizeof expirations) (void)!::write(slave_, kFrame, 18);
      }
      ::close(timer);
    });
  }
  ~BareReader() {
    stop_ = true;
    thread_.join();
    for (int fd : {ends_[0], ends_[1], slave_}) ::close(fd);
  }
  void say(const char *text) { (void)!::write(ends_[0], text, std::strlen(text)); }
  PtyPair line;

private:
  int ends_[2] = {-1, -1};
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

int connectTo(const QString &path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
  if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

} // namespace

static void controlCommandToWire(benchmark::State &state) {
  WorkFolder folder;
  PtyPair line;
  QProcess panel;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("PTZPORT_COM1", line.slavePath());
  environment.insert("XDG_RUNTIME_DIR", folder.path());
  panel.setProcessEnvironment(environment);
  panel.setWorkingDirectory(folder.path());
  panel.start(DOMEDESK_BINARY, {});
  if (!panel.waitForStarted()) return state.SkipWithError(qPrintable("domedesk did not start: " + panel.errorString()));
  QElapsedTimer started;
  started.start();
  if (awaitBytes(line, 18, started) < 0) {
    panel.kill();
    panel.waitForFinished();
    return state.SkipWithError(qPrintable("the panel sent no start frame: " + panel.readAllStandardError()));
  }
  const QString socket = QDir(folder.path()).filePath("domedesk/default");
  for (int i = 0; i < 500 && !QFileInfo::exists(socket); ++i) QThread::msleep(10);
  const int client = connectTo(socket);
  if (client < 0) return state.SkipWithError("no control socket");
  BareReader bare;

  std::vector<double> panelUs, bareUs;
  char replies[4096];
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      QElapsedTimer clock;
      clock.start();
      (void)!::write(client, "press sbUp\n", 11);
      panelUs.push_back(awaitBytes(line, 18, clock));
      (void)!::write(client, "release\n", 8);
      awaitBytes(line, 18, clock); // the stop
      (void)!::recv(client, replies, sizeof replies, MSG_DONTWAIT);
      clock.restart();
      bare.say("press sbUp\n");
      bareUs.push_back(awaitBytes(bare.line, 18, clock));
    }
  }
  ::close(client);
  ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
  panel.waitForFinished(10000);
  if (std::count(panelUs.begin(), panelUs.end(), -1.0) || std::count(bareUs.begin(), bareUs.end(), -1.0))
    return state.SkipWithError("a frame did not arrive");
  reportAgainstFloor(state, std::move(panelUs), std::move(bareUs));
}
BENCHMARK(controlCommandToWire)->Iterations(1)->Unit(benchmark::kMillisecond);
