// ptzportSend of one frame on a pseudo-terminal whose master another thread
// drains, against a bare write(2) of the same 18 bytes to the same line.

#include "latency_stats.h"
#include "posix_serial.h"
#include "pty_pair.h"
#include "ptzport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr unsigned char kFrame[18] = {2,   'A', 'D', '0', '5', ';', 'G', 'C', '7',
                                      ':', '9', '0', '2', '8', 'A', '5', '5', 3};

// Reads the master until stopped, so the line never fills up.
class Drain {
public:
  explicit Drain(int master)
      : thread_([this, master] {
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

template <class Send> double timeUs(Send send, bool &ok) {
  const auto start = std::chrono::steady_clock::now();
  ok = send() && ok;
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

static void ptzportSendVsWrite(benchmark::State &state) {
  PtyPair line;
  Drain drain(line.masterFd());
  ::setenv("PTZPORT_COM1", line.slavePath().toLocal8Bit().constData(), 1);
  if (ptzportOpen(1) != 0) return state.SkipWithError("ptzportOpen failed");
  // The same line, a second descriptor for the bare writes.
  const int fd = ::open(line.slavePath().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  std::vector<double> sends, writes;
  bool ok = true;
  for (auto _ : state) {
    sends.push_back(timeUs([] { return ptzportSend(kFrame, sizeof kFrame) == 0; }, ok));
    writes.push_back(timeUs([fd] { return ::write(fd, kFrame, sizeof kFrame) == 18; }, ok));
  }
  ::close(fd);
  ptzportClose();
  if (!ok) return state.SkipWithError("a write failed");
  reportAgainstFloor(state, std::move(sends), std::move(writes));
}
BENCHMARK(ptzportSendVsWrite)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A line that stops draining: how long a send holds the caller before it
// gives up, against the 10 ms write time-out it is bound to.
static void ptzportSendOnStalledLine(benchmark::State &state) {
  PtyPair line; // its master is never read
  ::setenv("PTZPORT_COM1", line.slavePath().toLocal8Bit().constData(), 1);
  if (ptzportOpen(1) != 0) return state.SkipWithError("ptzportOpen failed");
  while (ptzportSend(kFrame, sizeof kFrame) == 0) {
  }
  std::vector<double> sends, timeout;
  bool allFailed = true;
  for (auto _ : state) {
    sends.push_back(timeUs([] { return ptzportSend(kFrame, sizeof kFrame) != 0; }, allFailed));
    timeout.push_back(static_cast<double>(ptz::PosixSerial::kWriteTimeoutNs) / 1000.0);
  }
  ptzportClose();
  if (!allFailed) return state.SkipWithError("a send went through");
  reportAgainstFloor(state, std::move(sends), std::move(timeout));
}
BENCHMARK(ptzportSendOnStalledLine)->Iterations(200)->Unit(benchmark::kMillisecond);
