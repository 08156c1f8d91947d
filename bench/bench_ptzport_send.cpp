// ptzportSend of one frame on a pseudo-terminal whose master another thread
// drains, against a bare write(2) of the same 18 bytes to the same line; the
// same over a loopback TCP line; a line that stops draining; and servers
// that never stop sending.

#include "hostile_server.h"
#include "latency_stats.h"
#include "line_settings.h"
#include "pty_pair.h"
#include "ptzport.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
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
    timeout.push_back(static_cast<double>(ptz::kWriteTimeoutNs) / 1000.0);
  }
  ptzportClose();
  if (!allFailed) return state.SkipWithError("a send went through");
  reportAgainstFloor(state, std::move(sends), std::move(timeout));
}
BENCHMARK(ptzportSendOnStalledLine)->Iterations(200)->Unit(benchmark::kMillisecond);

namespace {

// A loopback TCP server that takes one connection and reads it until stopped.
class LoopbackSink {
public:
  LoopbackSink() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int peer = ::accept(listener_, nullptr, nullptr);
      char sink[4096];
      while (!stop_) {
        pollfd watch{peer, POLLIN, 0};
        if (::poll(&watch, 1, 10) > 0 && ::read(peer, sink, sizeof sink) <= 0) break;
      }
      ::close(peer);
    });
  }
  ~LoopbackSink() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }

private:
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The library's connection to `port`: the descriptor of this process whose peer it is.
int connectionTo(int port) {
  for (int fd = 0; fd < 1024; ++fd) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
        ntohs(peer.sin_port) == port)
      return fd;
  }
  return -1;
}

} // namespace

// ptzportSend of one frame over a raw TCP line on the loopback, against a bare
// send(2) of the same 18 bytes on the same connection.
static void ptzportSendOverTcpVsSend(benchmark::State &state) {
  LoopbackSink server;
  const std::string url = "socket://127.0.0.1:" + std::to_string(server.port());
  ::setenv("PTZPORT_COM1", url.c_str(), 1);
  if (ptzportOpen(1) != 0) return state.SkipWithError("ptzportOpen failed");
  const int fd = connectionTo(server.port());
  if (fd < 0) return state.SkipWithError("no connection found");
  std::vector<double> sends, bare;
  bool ok = true;
  for (auto _ : state) {
    sends.push_back(timeUs([] { return ptzportSend(kFrame, sizeof kFrame) == 0; }, ok));
    bare.push_back(timeUs([fd] { return ::send(fd, kFrame, sizeof kFrame, MSG_NOSIGNAL) == 18; }, ok));
  }
  ptzportClose();
  if (!ok) return state.SkipWithError("a send failed");
  reportAgainstFloor(state, std::move(sends), std::move(bare));
}
BENCHMARK(ptzportSendOverTcpVsSend)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A server that never stops sending, data or Telnet option requests: how
// long ptzportSend holds the caller, above all the longest send, against the
// 10 ms write deadline it is bound to. Argument: 0 raw data, 1 RFC 2217
// data, 2 RFC 2217 option requests.
static void ptzportSendAgainstFloodingServer(benchmark::State &state) {
  HostileServer::Setup setup;
  setup.telnet = state.range(0) != 0;
  setup.conduct = state.range(0) == 2 ? HostileServer::Conduct::FloodRequests : HostileServer::Conduct::FloodData;
  HostileServer server(setup);
  ::setenv("PTZPORT_COM1", server.url().constData(), 1);
  if (ptzportOpen(1) != 0) return state.SkipWithError("ptzportOpen failed");
  std::vector<double> sends, deadline;
  bool ok = true;
  for (auto _ : state) {
    sends.push_back(timeUs([] { return ptzportSend(kFrame, sizeof kFrame) == 0; }, ok));
    deadline.push_back(static_cast<double>(ptz::kWriteTimeoutNs) / 1000.0);
  }
  ptzportClose();
  state.counters["all_sent"] = ok ? 1 : 0;
  reportAgainstFloor(state, std::move(sends), std::move(deadline));
}
BENCHMARK(ptzportSendAgainstFloodingServer)
    ->ArgName("server")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
