// ptzportSend of one frame on a pseudo-terminal whose master another thread
// drains, against a bare write(2) of the same 18 bytes.

#include "latency_stats.h"
#include "ptzport.h"
#include "pty_pair.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr unsigned char kFrame[18] = {2, 'A', 'D', '0', '5', ';', 'G', 'C', '7', ':', '9', '0', '2', '8', 'A', '5', '5', 3};

// Reads the master until stopped, so the line never fills up.
class Drain {
public:
  explicit Drain(int master) : thread_([this, master] {
      char sink[4096];
      while (!stop_) {
        pollfd watch{master, POLLIN, 0};
        if (::poll(&watch, 1, 10) > 0) (void)!::read(master, sink, sizeof sink);
      }
    }) {}
  ~Drain() {
    stop_ = true;
    thread_.join();
  }

private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

template <class Send>
void measure(benchmark::State &state, Send send) {
  std::vector<double> samples;
  samples.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!send()) state.SkipWithError("send failed");
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  reportLatency(state, std::move(samples));
}

} // namespace

static void ptzportSendOneFrame(benchmark::State &state) {
  PtyPair line;
  Drain drain(line.masterFd());
  ::setenv("PTZPORT_COM1", line.slavePath().toLocal8Bit().constData(), 1);
  if (ptzportOpen(1) != 0) {
    state.SkipWithError("ptzportOpen failed");
    return;
  }
  measure(state, [] { return ptzportSend(kFrame, sizeof kFrame) == 0; });
  ptzportClose();
}
BENCHMARK(ptzportSendOneFrame)->Iterations(20000);

static void bareWriteOneFrame(benchmark::State &state) {
  PtyPair line;
  Drain drain(line.masterFd());
  const int fd = ::open(line.slavePath().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  termios raw{};
  ::tcgetattr(fd, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(fd, TCSANOW, &raw);
  measure(state, [fd] { return ::write(fd, kFrame, sizeof kFrame) == static_cast<ssize_t>(sizeof kFrame); });
  ::close(fd);
}
BENCHMARK(bareWriteOneFrame)->Iterations(20000);
